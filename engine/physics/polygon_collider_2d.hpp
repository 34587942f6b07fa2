#pragma once

#include "engine/physics/collider_2d.hpp"

namespace ef {

// A convex polygon of 3 to 8 points in the object's space; other point lists are
// reported and give no collider.
class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;

 protected:
  void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  bool ShapeFieldsChanged() const override { return points != builtPoints_; }
  void RememberShapeFields() override { builtPoints_ = points; }

 private:
  std::vector<Vec2> builtPoints_;
};

}  // namespace ef
