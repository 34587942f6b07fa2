/*
 * Holds the process-wide audio backend, silent until another is set.
 */
#include "engine/audio/audio_backend.hpp"

#include <algorithm>

namespace ef {
namespace {
std::unique_ptr<AudioBackend>& Current() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
  return backend;
}
}  // namespace

AudioBackend& AudioBackend::Get() { return *Current(); }

void AudioBackend::Set(std::unique_ptr<AudioBackend> backend) {
  // Assigning destroys the previous backend, so a reference from Get() must not be kept across
  // Set().
  Current() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

// A silent one-shot is over at once; a silent loop plays until stopped.
int SilentAudioBackend::Play(const std::string& clip, float volume, bool loop) {
  played.push_back({clip, volume, loop});
  // The handle is the list's size after the append: the first sound gets 1, which leaves 0 for
  // "cannot play".
  int handle = static_cast<int>(played.size());
  if (loop) looping_.push_back(handle);
  return handle;
}

void SilentAudioBackend::Stop(int handle) { std::erase(looping_, handle); }

bool SilentAudioBackend::IsPlaying(int handle) const {
  return std::find(looping_.begin(), looping_.end(), handle) != looping_.end();
}

}  // namespace ef
