#pragma once

#include "engine/core/component.hpp"

namespace ef {

class Animator;
class AudioSource;

// The ice hero's exit: open while the ice hero stands in it with every blue and
// white diamond taken.
class openDoorIce : public Component {
 public:
  static inline bool openIce = false;
  Ref<Animator> anim;
  Ref<AudioSource> audioOpen;  // the portcullis sound, when the scene gives one

  void Awake() override;
  void OnTriggerStay2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace ef
