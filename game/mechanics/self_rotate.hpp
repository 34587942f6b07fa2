#pragma once

#include "engine/core/component.hpp"

namespace ef {

// Spins its object about the vertical axis, `Speed` degrees per second.
class SelfRotate : public Component {
 public:
  float Speed = 5;

  void Update() override;
};

}  // namespace ef
