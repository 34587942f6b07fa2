#pragma once

#include "engine/physics/collider_2d.hpp"

namespace ef {

// A line of connected segments through `points` (object space), solid from both sides.
class EdgeCollider2D : public Collider2D {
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
