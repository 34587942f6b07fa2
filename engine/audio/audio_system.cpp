#include "engine/audio/audio_system.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"

namespace ef {

AudioSystem::AudioSystem(bool headless) : headless_(headless) { AudioMixer::Open(headless); }

// The game's window closes at once; headless runs and tests close the silent device,
// which takes no time, so the next engine can open it again.
AudioSystem::~AudioSystem() {
  if (headless_)
    AudioMixer::Close();
  else
    AudioMixer::Release();
}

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
