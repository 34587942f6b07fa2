#pragma once

#include <box2d/box2d.h>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace ef {

class PhysicsSystem;
class Rigidbody2D;

// Base of joints between the Rigidbody2D of this object and `connectedBody`, or the
// world when that is unset. `anchor` is in this object's space; `connectedAnchor`
// in the connected object's space, or the world's; by default it is placed where
// the anchor is when the joint is made, so the joint starts at rest.
class Joint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor;
  Vec2 connectedAnchor;
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;

  b2Joint* Joint() const { return joint_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  struct Ends {
    b2Body* a;
    b2Body* b;
    b2Vec2 anchorA;  // world
    b2Vec2 anchorB;  // world
  };
  virtual b2Joint* Create(b2World& world, const Ends& ends) = 0;

 private:
  friend class PhysicsSystem;
  void TryCreate(PhysicsSystem& physics);

  b2Joint* joint_ = nullptr;
};

// Keeps the anchors `distance` apart (chains, ropes); with maxDistanceOnly they may
// come closer but not further. A negative distance takes the one at creation.
class DistanceJoint2D : public Joint2D {
 public:
  float distance = -1;
  bool maxDistanceOnly = false;

 protected:
  b2Joint* Create(b2World& world, const Ends& ends) override;
};

// Holds the body rigidly to the other body (or the world) as they were placed.
class FixedJoint2D : public Joint2D {
 protected:
  b2Joint* Create(b2World& world, const Ends& ends) override;
};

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
