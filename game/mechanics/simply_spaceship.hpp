#pragma once

#include "engine/core/component.hpp"

namespace ef {

// Flies its object with the "Horizontal" and "Vertical" input axes, in its own axes.
class SimplySpaceship : public Component {
 public:
  float speed = 5;

  void Update() override;
};

}  // namespace ef
