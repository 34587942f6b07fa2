#pragma once

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

// The online camera: follows this player's own hero unless the player drags the view.
class cameraControllNetwork : public Component {
 public:
  static inline PerEngine<Ref<cameraControllNetwork>> instance;
  static inline PerEngine<bool> dragging{false};
  Ref<GameObject> player;
  float speed = 5;
  float smooth = 6.5f;
  // Where the view may head: the level's own camera bounds, when it has them.
  bool bounded = false;
  float lowX = 0, highX = 0, lowY = 0, highY = 0;

  void Awake() override;
  void FixedUpdate() override;
  // One drag step by the pointer's movement this frame.
  void Dragging();
};

}  // namespace ef
