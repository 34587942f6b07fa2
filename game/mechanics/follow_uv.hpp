#pragma once

#include "engine/core/component.hpp"

namespace ef {

// A background whose picture scrolls with its object at a fraction of its motion.
class FollowUV : public Component {
 public:
  float parralax = 2;

  void Update() override;
};

}  // namespace ef
