#include "engine/audio/audio_system.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"

namespace ef {

AudioSystem::AudioSystem(bool headless) : headless_(headless) { AudioMixer::Open(headless); }

// The game's window only pauses its device, since closing it waits for the sound thread;
// headless runs and tests close their silent one (short buffers, so at once), and a
// process's next engine opens it again from a clean start.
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
