/*
 * Holds a box's size beside a copy from the last build; the two are compared to tell whether the
 * shape is stale.
 */
#pragma once

#include "engine/physics/collider_2d.hpp"

namespace ef {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 protected:
  void BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const override;
  bool ShapeFieldsChanged() const override { return !(size == builtSize_); }
  void RememberShapeFields() override { builtSize_ = size; }

 private:
  Vec2 builtSize_;
};

}  // namespace ef
