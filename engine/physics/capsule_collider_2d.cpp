/*
 * Turns a scaled size into one eight-sided polygon around the capsule's round ends, appended to
 * the caller's list, and registers the size field on top of the base collider's.
 */
#include "engine/physics/capsule_collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/registration.hpp"

namespace ef {

void CapsuleCollider2D::BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
  float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
  if (w < 2 * b2_linearSlop || h < 2 * b2_linearSlop) return;
  bool vertical = h >= w;
  float r = std::min(w, h) / 2;
  float core = std::max(w, h) / 2 - r;  // half length of the straight part
  // For size 0.5 by 1 at scale 1, r and core are 0.25 and t is about 0.104, so all eight sides
  // touch the rounded outline they enclose.
  const float t = std::tan(22.5f * kDegToRad) * r;
  // Vertical layout; a horizontal capsule swaps the axes.
  const Vec2 corners[8] = {{t, -core - r}, {r, -core - t}, {r, core + t},   {t, core + r},
                           {-t, core + r}, {-r, core + t}, {-r, -core - t}, {-t, -core - r}};
  b2Vec2 points[8];
  Vec2 o = ScaledOffset(scale);
  for (int i = 0; i < 8; ++i) {
    Vec2 c = vertical ? corners[i] : Vec2{corners[i].y, corners[i].x};
    points[i] = ToB2(c + o);
  }
  auto polygon = std::make_unique<b2PolygonShape>();
  polygon->Set(points, 8);
  out.push_back(std::move(polygon));
}

EF_COMPONENT(CapsuleCollider2D) { t.Base<Collider2D>().Field("size", &CapsuleCollider2D::size); }

}  // namespace ef
