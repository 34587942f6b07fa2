/*
 * Adds AudioSource to the registry and registers the static reset that silences and unpauses
 * AudioMixer.
 */
#include "engine/audio/register_audio.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterAudio(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, AudioSource);
  EF_REGISTER_STATIC_RESET(AudioMixer);
}

}  // namespace ef
