/*
 * Builds one Box2D polygon from the points, scaled first and then shifted by the scaled offset. A
 * list with a bad count or shape is logged and adds nothing to out.
 */
#include "engine/physics/polygon_collider_2d.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"

namespace ef {

namespace {

// Box2D silently replaces a degenerate polygon with a unit box, so bad point lists are caught here.
bool IsConvex(const b2Vec2* p, int n) {
  // Holds the first corner's turn; a corner turning the other way is a dent. Either winding
  // passes: a unit square gives +1 at each corner, or -1 when listed backwards.
  float sign = 0;
  for (int i = 0; i < n; ++i) {
    b2Vec2 e1 = p[(i + 1) % n] - p[i], e2 = p[(i + 2) % n] - p[(i + 1) % n];
    if (e1.Length() < b2_linearSlop) return false;
    float cross = b2Cross(e1, e2);
    // Three points in a straight line are refused too, as their cross product is 0.
    if (std::fabs(cross) < b2_epsilon) return false;
    if (sign == 0)
      sign = cross;
    else if (cross * sign < 0)
      return false;
  }
  return true;
}

}  // namespace

void PolygonCollider2D::BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
  // The upper bound also keeps the loop below inside the fixed-size array.
  if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
    LogError("{}: PolygonCollider2D needs 3 to {} points, has {}", gameObject()->Path(),
             b2_maxPolygonVertices, points.size());
    return;
  }
  b2Vec2 scaled[b2_maxPolygonVertices];
  Vec2 o = ScaledOffset(scale);
  for (size_t i = 0; i < points.size(); ++i)
    scaled[i] = ToB2(Vec2{points[i].x * scale.x, points[i].y * scale.y} + o);
  if (!IsConvex(scaled, static_cast<int>(points.size()))) {
    LogError("{}: PolygonCollider2D points do not make a convex polygon", gameObject()->Path());
    return;
  }
  auto polygon = std::make_unique<b2PolygonShape>();
  polygon->Set(scaled, static_cast<int>(points.size()));
  out.push_back(std::move(polygon));
}

EF_COMPONENT(PolygonCollider2D) { t.Base<Collider2D>().Field("points", &PolygonCollider2D::points); }

}  // namespace ef
