/*
 * Keeps one shared sound switch that gates sounds played by name and is flipped by a menu button.
 * OpenSound reads it at each call, and the button reads it again whenever it is enabled, so its
 * picture matches the switch when the menu comes back.
 */
#include "game/menu/audio_control.hpp"

#include "engine/audio/audio_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/ui/image.hpp"

namespace ef {

// The menu is visited again and again; the first switch stays and later copies go.
void AudioControl::Awake() { KeepFirstInstance(Instance, this); }

void AudioControl::OpenSound(const std::string& name) {
  if (enbaleSound) AudioManager::Play(name, 1);
}

// Ignores the switch, so a sound can be stopped whether it is on or off.
void AudioControl::StopSound(const std::string& name) { AudioManager::Stop(name); }

void AudioControl::StopAllSound() { AudioManager::StopAll(); }

void buttongSoundControl::OnEnable() {
  // An image set in the scene is kept; the lookup only fills an empty reference.
  if (!_img) _img = gameObject()->GetComponent<Image>();
  ShowState();
}

void buttongSoundControl::ShowState() {
  if (_img) _img->sprite = AudioControl::enbaleSound ? sprOn : sprOff;
}

void buttongSoundControl::ClickSound() {
  AudioControl::enbaleSound = !AudioControl::enbaleSound;
  ShowState();
  // The switch holds back only new sounds in OpenSound, so those already playing are stopped here.
  // Switching on again restarts nothing.
  if (!AudioControl::enbaleSound) AudioControl::StopAllSound();
}

EF_STATIC_RESET(AudioControl) {
  AudioControl::Instance = nullptr;
  AudioControl::enbaleSound = true;
}

EF_COMPONENT(AudioControl) {}

EF_COMPONENT(buttongSoundControl) {
  t.Field("sprOn", &buttongSoundControl::sprOn)
      .Field("sprOff", &buttongSoundControl::sprOff)
      .Field("_img", &buttongSoundControl::_img)
      .Op("ClickSound", &buttongSoundControl::ClickSound);
}

}  // namespace ef
