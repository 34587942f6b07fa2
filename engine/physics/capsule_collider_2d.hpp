#pragma once

#include "engine/physics/collider_2d.hpp"

namespace ef {

// A capsule along its longer side. Built as one eight-sided polygon that wraps the
// rounded ends, so it stays a single piece with Box2D's one- and two-point contacts
// (a flat cap on the ground, a flat side against a wall) and exact ray casts.
class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size{0.5f, 1};

 protected:
  void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  bool ShapeFieldsChanged() const override { return !(size == builtSize_); }
  void RememberShapeFields() override { builtSize_ = size; }

 private:
  Vec2 builtSize_;
};

}  // namespace ef
