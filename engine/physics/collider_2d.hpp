#pragma once

#include <box2d/box2d.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace ef {

class Rigidbody2D;

// The Box2D shapes of one collider, by value. A collider makes pieces of one kind, so
// the kinds need no common order; kept by the physics between builds so that a
// collider rebuilt every step (a pulsing pickup) reuses the storage.
struct ColliderShapes {
  std::vector<b2PolygonShape> polygons;
  std::vector<b2CircleShape> circles;
  std::vector<b2EdgeShape> edges;

  void Clear() {
    polygons.clear();
    circles.clear();
    edges.clear();
  }
};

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
  // Whether a component of this collider's object may hear of contacts: colliders and
  // Rigidbody2D do nothing with them, so an object of only those (a floor tile) is
  // not called back at all.
  bool ObjectHearsContacts() const;
  // The fixtures this collider is built from (one per piece: edges give one per segment).
  const std::vector<b2Fixture*>& Fixtures() const { return fixtures_; }
  uint64_t Id() const { return id_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The Box2D shapes of this collider in body space, for an object of the given scale.
  virtual void BuildShapes(Vec2 scale, ColliderShapes& out) const = 0;
  // Whether the shape's own fields changed since the last build; the base checks the
  // rest, and the size a shape names with WatchSize.
  virtual bool ShapeFieldsChanged() const { return false; }
  virtual void RememberShapeFields() {}
  // A shape whose own fields are just a size names it here, so the check of every step
  // compares it without a virtual call.
  void WatchSize(const Vec2* size) { watchedSize_ = size; }
  Vec2 ScaledOffset(Vec2 scale) const { return {offset.x * scale.x, offset.y * scale.y}; }
  // A value's bits, for comparing fields with what a collider was built from.
  static uint64_t Bits(Vec2 v) { return std::bit_cast<uint64_t>(v); }
  static uint64_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

 private:
  friend class PhysicsSystem;

  // Every collider is asked every step and the answer is almost always no, so the
  // fields are compared as bits, all at once: a field set again to its value (even -0
  // for 0) rebuilds nothing that matters either way.
  bool NeedsRebuild(Vec2 scale) const {
    const uint64_t differ = (Bits(scale) ^ Bits(builtScale_)) | (Bits(offset) ^ Bits(builtOffset_)) |
                            (Bits(density) ^ Bits(builtDensity_)) | (Bits(friction) ^ Bits(builtFriction_)) |
                            (Bits(bounciness) ^ Bits(builtBounciness_)) |
                            static_cast<uint64_t>(isTrigger != builtTrigger_);
    if (watchedSize_) return !built_ || (differ | (Bits(*watchedSize_) ^ Bits(builtSize_))) != 0;
    return !built_ || differ != 0 || ShapeFieldsChanged();
  }
  void Build(b2Body& body, Vec2 scale, ColliderShapes& scratch);
  void AddFixture(b2Body& body, const b2Shape& shape);
  void DestroyFixtures();

  // What the fixtures were built from, next to the fields it is compared with.
  bool built_ = false;
  bool builtTrigger_ = false;
  Vec2 builtScale_, builtOffset_;
  float builtDensity_ = 0, builtFriction_ = 0, builtBounciness_ = 0;
  Vec2 builtSize_;
  const Vec2* watchedSize_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  uint64_t id_ = 0;
  mutable Ref<Rigidbody2D> rigidbody_;  // the object's Rigidbody2D when its components last changed
  mutable uint64_t rigidbodyVersion_ = 0;
  mutable bool rigidbodyLooked_ = false;
  mutable uint64_t hearsVersion_ = 0;
  mutable bool hears_ = false, hearsLooked_ = false;
};

// A box of `size` about the offset, turning with its object.
class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() { WatchSize(&size); }
  Vec2 size{1, 1};

 protected:
  void BuildShapes(Vec2 scale, ColliderShapes& out) const override;
};

// A capsule along its longer side. Built as one eight-sided polygon that wraps the
// rounded ends, so it stays a single piece with Box2D's one- and two-point contacts
// (a flat cap on the ground, a flat side against a wall) and exact ray casts.
class CapsuleCollider2D : public Collider2D {
 public:
  CapsuleCollider2D() { WatchSize(&size); }
  Vec2 size{0.5f, 1};

 protected:
  void BuildShapes(Vec2 scale, ColliderShapes& out) const override;
};

// A circle of `radius`, scaled by the larger of the object's two scales.
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  void BuildShapes(Vec2 scale, ColliderShapes& out) const override;
  bool ShapeFieldsChanged() const override { return Bits(radius) != Bits(builtRadius_); }
  void RememberShapeFields() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0;
};

// A line of connected segments through `points` (object space), solid from both sides,
// or with `oneSided` only from the right of the line as it runs from point to point
// (the outside of a solid outlined counter-clockwise: a floor's top runs right to left).
// A one-sided line meets the next piece of a surface smoothly when it knows where that
// piece goes on: the adjacent points before its first point and after its last, where
// the surface carries on in another collider. Without one, the line runs on straight.
class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  bool oneSided = false;
  bool useAdjacentStartPoint = false;
  Vec2 adjacentStartPoint;
  bool useAdjacentEndPoint = false;
  Vec2 adjacentEndPoint;

 protected:
  void BuildShapes(Vec2 scale, ColliderShapes& out) const override;
  bool ShapeFieldsChanged() const override;
  void RememberShapeFields() override;

 private:
  struct Ends {
    bool oneSided = false, useStart = false, useEnd = false;
    Vec2 start, end;
    bool operator==(const Ends&) const = default;
  };
  Ends CurrentEnds() const {
    return {oneSided, useAdjacentStartPoint, useAdjacentEndPoint, adjacentStartPoint, adjacentEndPoint};
  }
  std::vector<Vec2> builtPoints_;
  Ends builtEnds_;
};

// A convex polygon of 3 to 8 points in the object's space; other point lists are
// reported and give no collider.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;

 protected:
  void BuildShapes(Vec2 scale, ColliderShapes& out) const override;
  bool ShapeFieldsChanged() const override { return points != builtPoints_; }
  void RememberShapeFields() override { builtPoints_ = points; }

 private:
  std::vector<Vec2> builtPoints_;
};

b2Vec2 ToB2(Vec2 v);
Vec2 FromB2(b2Vec2 v);

}  // namespace ef
