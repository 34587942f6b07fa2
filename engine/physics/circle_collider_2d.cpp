/*
 * Appends one circle to the caller's list, or nothing when the scaled radius is below Box2D's
 * slop, and registers the radius field.
 */
#include "engine/physics/circle_collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/registration.hpp"

namespace ef {

void CircleCollider2D::BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
  // Radius 0.5 at scale (2, -3) gives 1.5.
  float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  if (r < b2_linearSlop) return;
  auto circle = std::make_unique<b2CircleShape>();
  circle->m_radius = r;
  circle->m_p = ToB2(ScaledOffset(scale));
  out.push_back(std::move(circle));
}

EF_COMPONENT(CircleCollider2D) { t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius); }

}  // namespace ef
