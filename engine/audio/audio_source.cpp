#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_backend.hpp"
#include "engine/core/registration.hpp"

namespace ef {

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  if (clip.empty()) return;
  if (loop) Stop();
  handle_ = AudioBackend::Get().Play(clip, volume, loop);
}

void AudioSource::Stop() {
  if (handle_) AudioBackend::Get().Stop(handle_);
  handle_ = 0;
}

bool AudioSource::isPlaying() const { return handle_ && AudioBackend::Get().IsPlaying(handle_); }

EF_COMPONENT(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

}  // namespace ef
