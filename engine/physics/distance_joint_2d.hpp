#pragma once

#include "engine/physics/joint_2d.hpp"

namespace ef {

// Keeps the anchors `distance` apart (chains, ropes); with maxDistanceOnly they may
// come closer but not further. A negative distance takes the one at creation.
class DistanceJoint2D : public Joint2D {
 public:
  float distance = -1;
  bool maxDistanceOnly = false;

 protected:
  b2Joint* Create(b2World& world, const Ends& ends) override;
};

}  // namespace ef
