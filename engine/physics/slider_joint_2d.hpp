#pragma once

#include "engine/physics/joint_2d.hpp"

namespace ef {

// Lets the body slide along a world axis `angle` degrees from +x, within
// [lowerTranslation, upperTranslation] of where it started when limits are used.
class SliderJoint2D : public Joint2D {
 public:
  float angle = 0;
  bool useLimits = false;
  float lowerTranslation = 0;
  float upperTranslation = 0;

  // Distance slid along the axis since the joint was made.
  float JointTranslation() const;

 protected:
  b2Joint* Create(b2World& world, const Ends& ends) override;
};

}  // namespace ef
