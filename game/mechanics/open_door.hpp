#pragma once

#include "engine/core/component.hpp"

namespace ef {

class Animator;
class AudioSource;

// The fire hero's exit: open while the fire hero stands in it with every red and
// white diamond taken.
class OpenDoor : public Component {
 public:
  static inline bool openFire = false;
  Ref<Animator> anim;
  Ref<AudioSource> audioOpen;  // the portcullis sound, when the scene gives one

  void Awake() override;
  void OnTriggerStay2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace ef
