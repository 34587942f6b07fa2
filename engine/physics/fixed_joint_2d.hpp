#pragma once

#include "engine/physics/joint_2d.hpp"

namespace ef {

// Holds the body rigidly to the other body (or the world) as they were placed.
class FixedJoint2D : public Joint2D {
 protected:
  b2Joint* Create(b2World& world, const Ends& ends) override;
};

}  // namespace ef
