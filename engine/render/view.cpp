#include "engine/render/view.hpp"

#include <cmath>

#include "engine/core/transform.hpp"

namespace ef {

Placement View::Place(const Transform& t) const {
  Vec3 origin = t.Position();
  Vec2 ax = (t.TransformPoint({1, 0, 0}) - origin).xy();
  Vec2 ay = (t.TransformPoint({0, 1, 0}) - origin).xy();
  Placement p;
  p.center = ToScreen(origin.xy());
  p.mirrored = ax.x * ay.y - ax.y * ay.x < 0;
  if (p.mirrored) ax = -ax;
  p.scale = {ax.Length() * pixelsPerUnit, ay.Length() * pixelsPerUnit};
  // Screen y points down, so the clockwise screen angle is minus the world angle.
  p.angle = ax.Length() > 1e-6f ? -std::atan2(ax.y, ax.x) * kRadToDeg : 0;
  if (std::fabs(p.angle) < 1e-3f) p.angle = 0;
  return p;
}

}  // namespace ef
