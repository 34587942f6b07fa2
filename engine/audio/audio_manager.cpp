/*
 * Forwards sound calls by name and the global pause to AudioMixer, which holds all the state.
 */
#include "engine/audio/audio_manager.hpp"

#include <algorithm>

#include "engine/audio/audio_mixer.hpp"

namespace ef {

void AudioManager::Play(const std::string& name, float volume) { AudioMixer::Play(name, volume, false); }
void AudioManager::Stop(const std::string& name) { AudioMixer::StopClip(name); }
void AudioManager::StopAll() { AudioMixer::StopAll(); }

// Searches the mixer's voices, which stop counting down during a pause, so a paused sound still
// counts as playing.
bool AudioManager::IsPlaying(const std::string& name) {
  auto clips = AudioMixer::PlayingClips();
  return std::find(clips.begin(), clips.end(), name) != clips.end();
}

void AudioListener::SetPause(bool paused) { AudioMixer::SetPaused(paused); }
bool AudioListener::pause() { return AudioMixer::Paused(); }

}  // namespace ef
