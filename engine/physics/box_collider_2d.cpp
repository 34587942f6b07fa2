/*
 * Builds a box collider's shape: one polygon sized by size times scale, with no rotation of its
 * own.
 */
#include "engine/physics/box_collider_2d.hpp"

#include <cmath>

#include "engine/core/registration.hpp"

namespace ef {

void BoxCollider2D::BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
  auto box = std::make_unique<b2PolygonShape>();
  // SetAsBox takes half extents; fabs keeps them positive when a negative scale mirrors the
  // object.
  float hx = std::fabs(size.x * scale.x) / 2, hy = std::fabs(size.y * scale.y) / 2;
  if (hx < b2_linearSlop || hy < b2_linearSlop) return;  // a flat box has no area to collide with
  box->SetAsBox(hx, hy, ToB2(ScaledOffset(scale)), 0);
  out.push_back(std::move(box));
}

EF_COMPONENT(BoxCollider2D) { t.Base<Collider2D>().Field("size", &BoxCollider2D::size); }

}  // namespace ef
