/*
 * Answers ray queries and lists collider outlines from the Box2D world, after a Sync so that both
 * see the objects as they are now. A raycast works out how long the ray must be, lets NearestHit
 * find the closest fixture, then has Refine sharpen the point and normal against that fixture
 * alone. Raycast adds the physics system if there is none, while DebugShapes returns an empty
 * list.
 */
#include "engine/physics/physics_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_system.hpp"

namespace ef {

namespace {

// Box2D reports fixtures in no set order. Each report overwrites the one before, and since the ray
// is clipped every time, the last one kept is the nearest.
class NearestHit : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    hit.collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
    hit.point = FromB2(point);
    hit.normal = FromB2(normal);
    this->fixture = fixture;
    return fraction;  // clip the ray here: only nearer fixtures are reported next
  }
  RaycastHit2D hit;
  b2Fixture* fixture = nullptr;
};

// A long ray's fraction is coarse far from its start: cast once more, from just before the hit.
void Refine(b2Fixture& fixture, Vec2 dir, RaycastHit2D& hit) {
  // dir has length 1, so the new ray spans one unit either side of the hit. For a hit at x = 1000
  // along +x it runs from 999 to 1001, and a fraction of 0.5 gives 1000 again.
  b2RayCastInput input;
  input.p1 = ToB2(hit.point - dir);
  input.p2 = ToB2(hit.point + dir);
  input.maxFraction = 1;
  b2RayCastOutput output;
  // On a miss the first, coarser hit stands.
  if (!fixture.RayCast(&output, input, 0)) return;
  hit.point = FromB2(input.p1 + output.fraction * (input.p2 - input.p1));
  hit.normal = FromB2(output.normal);
}

// How far a ray must go to leave every fixture behind: the ray needs no length limit,
// but a finite ray keeps Box2D's fractions precise.
float ReachOf(const b2World& world, b2Vec2 origin) {
  float reach = 0;
  for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
      for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        // The larger distance on each axis leads to the box's farthest corner: from origin (0, 0),
        // a box from (2, -1) to (5, 4) gives dx 5, dy 4 and a reach of about 6.4.
        const b2AABB& box = f->GetAABB(i);
        float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
        float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
        reach = std::max(reach, std::sqrt(dx * dx + dy * dy));
      }
  // The extra unit carries the ray past the farthest corner, and keeps its length above zero in an
  // empty world.
  return reach + 1;
}

void AddOutline(const b2Fixture& f, const b2Transform& xf, DebugShape& shape, std::vector<DebugShape>& out) {
  switch (f.GetType()) {
    case b2Shape::e_circle: {
      auto* c = static_cast<const b2CircleShape*>(f.GetShape());
      shape.kind = DebugShape::Kind::Circle;
      shape.center = FromB2(b2Mul(xf, c->m_p));
      shape.radius = c->m_radius;
      break;
    }
    case b2Shape::e_polygon: {
      auto* p = static_cast<const b2PolygonShape*>(f.GetShape());
      shape.kind = DebugShape::Kind::Polygon;
      for (int i = 0; i < p->m_count; ++i) shape.points.push_back(FromB2(b2Mul(xf, p->m_vertices[i])));
      break;
    }
    case b2Shape::e_edge: {
      auto* e = static_cast<const b2EdgeShape*>(f.GetShape());
      shape.kind = DebugShape::Kind::Segment;
      shape.points = {FromB2(b2Mul(xf, e->m_vertex1)), FromB2(b2Mul(xf, e->m_vertex2))};
      break;
    }
    // Other shape types are left out: returning here skips the push_back below.
    default:
      return;
  }
  out.push_back(std::move(shape));
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction) {
  Vec2 dir = direction.Normalized();
  // Without a direction the ray would start and end at the same point.
  if (dir == Vec2{}) return {};
  auto& physics = PhysicsSystem::Get();
  physics.Sync();  // colliders made or moved since the last step are hit too
  float reach = ReachOf(physics.World(), ToB2(origin));
  NearestHit callback;
  physics.World().RayCast(&callback, ToB2(origin), ToB2(origin + dir * reach));
  RaycastHit2D hit = callback.hit;
  if (!hit.collider) return {};
  // Must come before the distance is measured, so that it matches the refined point.
  Refine(*callback.fixture, dir, hit);
  hit.gameObject = hit.collider->gameObject();
  hit.distance = Vec2::Distance(origin, hit.point);
  return hit;
}

std::vector<DebugShape> Physics2D::DebugShapes() {
  std::vector<DebugShape> out;
  auto* physics = PhysicsSystem::Find();
  if (!physics) return out;
  physics->Sync();
  for (const b2Body* body = physics->World().GetBodyList(); body; body = body->GetNext())
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      // One outline per fixture, so a collider built from several shapes appears several times.
      DebugShape shape;
      shape.trigger = f->IsSensor();
      shape.moving = body->GetType() != b2_staticBody;
      shape.collider = reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
      AddOutline(*f, body->GetTransform(), shape, out);
    }
  return out;
}

}  // namespace ef
