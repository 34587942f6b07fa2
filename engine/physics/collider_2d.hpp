#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace ef {

class Rigidbody2D;

// Base of every 2D collider. A collider joins the Rigidbody2D of its own object;
// an object without one gets a static body that follows the object's transform.
class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset;
  float density = 1;
  float friction = 0.4f;
  float bounciness = 0;

  Rigidbody2D* attachedRigidbody() const;
  // The fixtures this collider is built from (one per piece: edges give one per segment).
  const std::vector<b2Fixture*>& Fixtures() const { return fixtures_; }
  uint64_t Id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The Box2D shapes of this collider in body space, for an object of the given scale.
  virtual void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const = 0;
  // Whether the shape's own fields changed since the last build; the base checks the rest.
  virtual bool ShapeFieldsChanged() const = 0;
  virtual void RememberShapeFields() = 0;
  Vec2 ScaledOffset(Vec2 scale) const { return {offset.x * scale.x, offset.y * scale.y}; }

 private:
  friend class PhysicsSystem;

  bool NeedsRebuild(Vec2 scale) const;
  void Build(b2Body& body, Vec2 scale);
  void DestroyFixtures();

  std::vector<b2Fixture*> fixtures_;
  uint64_t id_ = 0;
  bool built_ = false;
  Vec2 builtScale_, builtOffset_;
  bool builtTrigger_ = false;
  float builtDensity_ = 0, builtFriction_ = 0, builtBounciness_ = 0;
};

b2Vec2 ToB2(Vec2 v);
Vec2 FromB2(b2Vec2 v);

}  // namespace ef
