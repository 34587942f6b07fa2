/*
 * Plays a component's clip through AudioMixer and remembers one voice id, through which later
 * stops and volume changes reach that sound.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/registration.hpp"

namespace ef {

void AudioSource::Play() {
  // Without this, a second Play would overwrite the id of a sound still running, and a loop could
  // no longer be stopped from here.
  Stop();
  // A muted source still starts its voice, at volume 0, so isPlaying() holds for the clip's usual
  // time.
  voice_ = AudioMixer::Play(clip, mute ? 0.f : volume, loop);
}

void AudioSource::Stop() {
  AudioMixer::Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && AudioMixer::IsPlaying(voice_); }

// The voice id is dropped, so Stop() and SetVolume() do not reach this sound.
void AudioSource::PlayOneShot(const std::string& otherClip) {
  AudioMixer::Play(otherClip, mute ? 0.f : volume, false);
}

void AudioSource::SetVolume(float value) {
  volume = value;
  AudioMixer::SetVolume(voice_, mute ? 0.f : volume);
}

void AudioSource::PlayClipAtPoint(const std::string& clip, Vec3, float volume) {
  AudioMixer::Play(clip, volume, false);
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

EF_COMPONENT(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop)
      .Op("PlayOneShot", &AudioSource::PlayOneShot)
      .Op("SetVolume", &AudioSource::SetVolume);
}

}  // namespace ef
