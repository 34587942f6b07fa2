#pragma once

#include "engine/core/component.hpp"

namespace ef {

// A pressure plate that lowers its gate while a hero stands on it. The flags are
// shared: a hero on any plate of this kind lowers every gate of this kind.
class controllerRope : public Component {
 public:
  static inline bool down1 = false;  // the fire hero stands on a plate
  static inline bool down2 = false;  // the ice hero stands on a plate
  static inline bool down = false;

  Ref<GameObject> Rope, pos1, pos2;
  Ref<GameObject> nutbam, pos1nut, pos2nut;

  void Start() override;
  void Update() override;
  void OnTriggerStay2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;
};

}  // namespace ef
