#pragma once

#include "engine/physics/joint_2d.hpp"

namespace ef {

// Lets the body turn about the anchor, within [lowerAngle, upperAngle] degrees of
// its starting angle when limits are used (levers).
class HingeJoint2D : public Joint2D {
 public:
  bool useLimits = false;
  float lowerAngle = 0;
  float upperAngle = 0;

  // Degrees turned since the joint was made.
  float JointAngle() const;

 protected:
  b2Joint* Create(b2World& world, const Ends& ends) override;
};

}  // namespace ef
