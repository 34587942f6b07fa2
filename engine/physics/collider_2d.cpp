/*
 * Builds Box2D fixtures from collider components and tells contacts which body and which listeners
 * belong to a collider. Enabling a collider adds it to the physics system and disabling removes
 * it. Build drops the old fixtures, has the concrete class append shapes to a scratch buffer,
 * creates one fixture per shape and then records the field values used, which later checks compare
 * with the live ones. Each BuildShapes scales its geometry into body space and adds nothing for
 * input that is too small or malformed. The body and listener look-ups are cached against the
 * object's component version.
 */
#include "engine/physics/collider_2d.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace ef {
namespace {

// Box2D silently replaces a degenerate polygon with a unit box, so bad point lists are caught here.
bool IsConvex(const b2Vec2* p, int n) {
  // Both windings pass, since each turn is only compared with the first one's sign; a mirrored
  // scale therefore changes nothing. The corners (0,0), (1,0), (1,1), (0,1) give a cross product
  // of 1 four times. A point halfway along a side gives 0 and fails.
  float sign = 0;
  for (int i = 0; i < n; ++i) {
    b2Vec2 e1 = p[(i + 1) % n] - p[i], e2 = p[(i + 2) % n] - p[(i + 1) % n];
    if (e1.Length() < b2_linearSlop) return false;
    float cross = b2Cross(e1, e2);
    if (std::fabs(cross) < b2_epsilon) return false;
    if (sign == 0)
      sign = cross;
    else if (cross * sign < 0)
      return false;
  }
  return true;
}

}  // namespace

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Contacts ask for it on every call back, so the look-up is kept while the object's
// components stay the same.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  GameObject* owner = gameObject();
  if (!owner) return nullptr;
  // The flag tells a look-up never made from one made at version 0, and a null result is kept too,
  // so objects without a body are not searched again.
  if (!rigidbodyLooked_ || rigidbodyVersion_ != owner->ComponentsVersion()) {
    rigidbody_ = owner->GetComponent<Rigidbody2D>();
    rigidbodyVersion_ = owner->ComponentsVersion();
    rigidbodyLooked_ = true;
  }
  Rigidbody2D* rb = rigidbody_.get();
  // The enabled state is read on each call and not cached, so a body switched off counts as absent
  // without a component change.
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

bool Collider2D::ObjectHearsContacts() const {
  GameObject* owner = gameObject();
  if (!owner) return false;
  if (hearsLooked_ && hearsVersion_ == owner->ComponentsVersion()) return hears_;
  hears_ = false;
  for (const auto& c : owner->Components()) {
    const Component& component = *c;
    const std::type_info& type = typeid(component);
    // Exact types: a class made from one of these may listen.
    bool silent = type == typeid(BoxCollider2D) || type == typeid(CapsuleCollider2D) ||
                  type == typeid(CircleCollider2D) || type == typeid(EdgeCollider2D) ||
                  type == typeid(PolygonCollider2D) || type == typeid(Rigidbody2D);
    hears_ = hears_ || !silent;
  }
  hearsVersion_ = owner->ComponentsVersion();
  hearsLooked_ = true;
  return hears_;
}

void Collider2D::OnEnable() { PhysicsSystem::Get().Add(this); }

void Collider2D::OnDisable() {
  if (auto* physics = PhysicsSystem::Find()) physics->Remove(this);
}

void Collider2D::Build(b2Body& body, Vec2 scale, ColliderShapes& scratch) {
  DestroyFixtures();
  scratch.Clear();
  BuildShapes(scale, scratch);
  for (const auto& shape : scratch.polygons) AddFixture(body, shape);
  for (const auto& shape : scratch.circles) AddFixture(body, shape);
  for (const auto& shape : scratch.edges) AddFixture(body, shape);
  // Set even when no shape came out, so a collider with a bad point list reports its error once
  // per change and not on every check.
  built_ = true;
  builtScale_ = scale;
  builtOffset_ = offset;
  builtTrigger_ = isTrigger;
  builtDensity_ = density;
  builtFriction_ = friction;
  builtBounciness_ = bounciness;
  if (watchedSize_) builtSize_ = *watchedSize_;
  RememberShapeFields();
}

void Collider2D::AddFixture(b2Body& body, const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.isSensor = isTrigger;
  def.density = density;
  def.friction = friction;
  def.restitution = bounciness;
  // Contact handling reads this pointer back to get from a fixture to its collider. CreateFixture
  // clones the shape, so the scratch buffer can be cleared afterwards.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  fixtures_.push_back(body.CreateFixture(&def));
}

void Collider2D::DestroyFixtures() {
  // Box2D frees the fixture here, so the stored pointers must be dropped right after. The body has
  // to be alive still, as destroying a body frees its fixtures as well.
  for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
  fixtures_.clear();
  built_ = false;
}

EF_COMPONENT(Collider2D) {
  t.Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset)
      .Field("density", &Collider2D::density)
      .Field("friction", &Collider2D::friction)
      .Field("bounciness", &Collider2D::bounciness);
}

void BoxCollider2D::BuildShapes(Vec2 scale, ColliderShapes& out) const {
  // SetAsBox takes half extents: size (2, 1) at scale (1, -3) gives 1 and 1.5, the sign of a
  // mirrored axis being dropped.
  float hx = std::fabs(size.x * scale.x) / 2, hy = std::fabs(size.y * scale.y) / 2;
  if (hx < b2_linearSlop || hy < b2_linearSlop) return;  // a flat box has no area to collide with
  out.polygons.emplace_back().SetAsBox(hx, hy, ToB2(ScaledOffset(scale)), 0);
}

EF_COMPONENT(BoxCollider2D) { t.Base<Collider2D>().Field("size", &BoxCollider2D::size); }

void CapsuleCollider2D::BuildShapes(Vec2 scale, ColliderShapes& out) const {
  float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
  if (w < 2 * b2_linearSlop || h < 2 * b2_linearSlop) return;
  bool vertical = h >= w;
  float r = std::min(w, h) / 2;
  float core = std::max(w, h) / 2 - r;  // half length of the straight part
  const float t = std::tan(22.5f * kDegToRad) * r;
  // Vertical layout; a horizontal capsule swaps the axes.
  const Vec2 corners[8] = {{t, -core - r}, {r, -core - t}, {r, core + t},   {t, core + r},
                           {-t, core + r}, {-r, core + t}, {-r, -core - t}, {-t, -core - r}};
  b2Vec2 points[8];
  Vec2 o = ScaledOffset(scale);
  for (int i = 0; i < 8; ++i) {
    // Swapping x and y mirrors the outline and reverses its winding, which Set tolerates because
    // it computes the convex hull itself.
    Vec2 c = vertical ? corners[i] : Vec2{corners[i].y, corners[i].x};
    points[i] = ToB2(c + o);
  }
  out.polygons.emplace_back().Set(points, 8);
}

EF_COMPONENT(CapsuleCollider2D) { t.Base<Collider2D>().Field("size", &CapsuleCollider2D::size); }

void CircleCollider2D::BuildShapes(Vec2 scale, ColliderShapes& out) const {
  float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
  if (r < b2_linearSlop) return;
  b2CircleShape& circle = out.circles.emplace_back();
  circle.m_radius = r;
  circle.m_p = ToB2(ScaledOffset(scale));
}

EF_COMPONENT(CircleCollider2D) { t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius); }

// One edge per segment: a pair of colliders then touches in at most two points per
// segment, as with any other piece. Box2D's chains would do the same but cannot be
// two-sided.
void EdgeCollider2D::BuildShapes(Vec2 scale, ColliderShapes& out) const {
  if (points.size() < 2) {
    LogError("{}: EdgeCollider2D needs at least 2 points", gameObject()->Path());
    return;
  }
  Vec2 o = ScaledOffset(scale);
  auto place = [&](Vec2 p) { return ToB2(Vec2{p.x * scale.x, p.y * scale.y} + o); };
  // At least two points exist here, so last is 1 or more and the look-ups of points[1] and
  // points[last - 1] stay in range.
  const size_t last = points.size() - 1;
  // Where the surface goes on past either end: the adjacent point, or straight on.
  b2Vec2 before = useAdjacentStartPoint ? place(adjacentStartPoint)
                                        : place(points[0]) - (place(points[1]) - place(points[0]));
  // At scale 1 with no offset, points (0,0) and (2,0) without adjacent points give (-2,0) before
  // and (4,0) after, so the end corners count as flat.
  b2Vec2 after = useAdjacentEndPoint ? place(adjacentEndPoint)
                                     : place(points[last]) + (place(points[last]) - place(points[last - 1]));
  for (size_t i = 0; i < last; ++i) {
    b2Vec2 a = place(points[i]), b = place(points[i + 1]);
    if ((b - a).Length() < b2_linearSlop) continue;
    if (oneSided)
      out.edges.emplace_back().SetOneSided(i == 0 ? before : place(points[i - 1]), a, b,
                                           i + 1 == last ? after : place(points[i + 2]));
    else
      out.edges.emplace_back().SetTwoSided(a, b);
  }
}

bool EdgeCollider2D::ShapeFieldsChanged() const {
  return points != builtPoints_ || CurrentEnds() != builtEnds_;
}

void EdgeCollider2D::RememberShapeFields() {
  builtPoints_ = points;
  builtEnds_ = CurrentEnds();
}

EF_COMPONENT(EdgeCollider2D) {
  t.Base<Collider2D>()
      .Field("points", &EdgeCollider2D::points)
      .Field("oneSided", &EdgeCollider2D::oneSided)
      .Field("useAdjacentStartPoint", &EdgeCollider2D::useAdjacentStartPoint)
      .Field("adjacentStartPoint", &EdgeCollider2D::adjacentStartPoint)
      .Field("useAdjacentEndPoint", &EdgeCollider2D::useAdjacentEndPoint)
      .Field("adjacentEndPoint", &EdgeCollider2D::adjacentEndPoint);
}

void PolygonCollider2D::BuildShapes(Vec2 scale, ColliderShapes& out) const {
  // The upper limit also keeps the loop below inside the fixed array.
  if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
    LogError("{}: PolygonCollider2D needs 3 to {} points, has {}", gameObject()->Path(),
             b2_maxPolygonVertices, points.size());
    return;
  }
  b2Vec2 scaled[b2_maxPolygonVertices];
  Vec2 o = ScaledOffset(scale);
  for (size_t i = 0; i < points.size(); ++i)
    scaled[i] = ToB2(Vec2{points[i].x * scale.x, points[i].y * scale.y} + o);
  // Tested after scaling, because the scale can ruin a good list: with scale.y at 0 the corners
  // fall on one line and are rejected.
  if (!IsConvex(scaled, static_cast<int>(points.size()))) {
    LogError("{}: PolygonCollider2D points do not make a convex polygon", gameObject()->Path());
    return;
  }
  out.polygons.emplace_back().Set(scaled, static_cast<int>(points.size()));
}

EF_COMPONENT(PolygonCollider2D) { t.Base<Collider2D>().Field("points", &PolygonCollider2D::points); }

}  // namespace ef
