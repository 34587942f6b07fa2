#include "engine/audio/audio_system.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"

namespace ef {

AudioSystem::AudioSystem(bool headless) { AudioMixer::Open(headless); }

// Closing a device waits for its thread (a buffer's time even on the silent one), so an
// engine only pauses it: the process ends at once, and a test's next engine resumes it.
AudioSystem::~AudioSystem() { AudioMixer::Release(); }

void AudioSystem::EndFrame() { AudioMixer::Advance(Time::unscaledDeltaTime); }

nlohmann::json AudioSystem::DumpState() const {
  return {{"paused", AudioMixer::Paused()}, {"playing", AudioMixer::PlayingClips()}};
}

AudioSystem* InstallAudio(Engine& engine, bool headless) { return engine.AddSystem<AudioSystem>(headless); }

EF_STATIC_RESET(AudioMixer) {
  AudioMixer::StopAll();
  AudioMixer::SetPaused(false);
}

}  // namespace ef
