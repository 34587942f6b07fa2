/*
 * Keeps the radius of the last build next to the current one, so an exact comparison tells whether
 * the shape is stale.
 */
#pragma once

#include "engine/physics/collider_2d.hpp"

namespace ef {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  bool ShapeFieldsChanged() const override { return radius != builtRadius_; }
  void RememberShapeFields() override { builtRadius_ = radius; }

 private:
  float builtRadius_ = 0;
};

}  // namespace ef
