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

}  // namespace ef
