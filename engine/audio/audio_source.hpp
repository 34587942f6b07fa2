#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace ef {

// A sound on an object: a clip from assets/sounds ("jump" for jump.wav), its
// volume and whether it loops; playOnAwake starts it when the object wakes.
class AudioSource : public Component {
 public:
  std::string clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void Awake() override;
  void OnDisable() override;
  void Play();
  void Stop();
  bool isPlaying() const;

 private:
  int handle_ = 0;
};

}  // namespace ef
