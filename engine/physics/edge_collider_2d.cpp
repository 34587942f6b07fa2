/*
 * Turns each pair of neighbouring points into one two-sided edge in body space, appended to the
 * caller's list, and registers the points; a list of fewer than two is logged and gives none.
 */
#include "engine/physics/edge_collider_2d.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"

namespace ef {

// One two-sided edge per segment: Box2D's chains collide from one side only.
void EdgeCollider2D::BuildShapes(Vec2 scale, std::vector<std::unique_ptr<b2Shape>>& out) const {
  if (points.size() < 2) {
    LogError("{}: EdgeCollider2D needs at least 2 points", gameObject()->Path());
    return;
  }
  Vec2 o = ScaledOffset(scale);
  auto at = [&](size_t i) { return ToB2(Vec2{points[i].x * scale.x, points[i].y * scale.y} + o); };
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    b2Vec2 a = at(i), b = at(i + 1);
    // Points closer than the slop give no edge, but the segments around them are still built.
    if ((b - a).Length() < b2_linearSlop) continue;
    auto edge = std::make_unique<b2EdgeShape>();
    edge->SetTwoSided(a, b);
    out.push_back(std::move(edge));
  }
}

EF_COMPONENT(EdgeCollider2D) { t.Base<Collider2D>().Field("points", &EdgeCollider2D::points); }

}  // namespace ef
