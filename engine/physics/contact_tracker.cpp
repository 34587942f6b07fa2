#include "engine/physics/contact_tracker.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/physics/collision_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace ef {

namespace {

// Level surfaces are either axis-aligned or clearly sloped: a normal within this
// much of an axis is the axis, so walls read exactly (±1, 0) and floors (0, 1).
constexpr float kSnap = 0.01f;

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

void Snap(Vec2& normal, std::vector<Vec2>& points) {
  if (std::fabs(normal.x) < kSnap) {
    normal = {0, normal.y > 0 ? 1.f : -1.f};
    float y = 0;
    for (Vec2 p : points) y += p.y;
    for (Vec2& p : points) p.y = y / static_cast<float>(points.size());
  } else if (std::fabs(normal.y) < kSnap) {
    normal = {normal.x > 0 ? 1.f : -1.f, 0};
    float x = 0;
    for (Vec2 p : points) x += p.x;
    for (Vec2& p : points) p.x = x / static_cast<float>(points.size());
  }
  std::sort(points.begin(), points.end(),
            [](Vec2 l, Vec2 r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
}

}  // namespace

void ContactTracker::Collect(b2World& world, std::map<Key, Pair>& out) const {
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    if (!a || !b || a == b) continue;
    bool flip = a->Id() > b->Id();
    if (flip) std::swap(a, b);
    Pair& pair = out[{a->Id(), b->Id()}];
    bool fresh = !pair.a;
    if (fresh) {
      pair.a = a;
      pair.b = b;
      pair.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
    }
    pair.enabled = pair.enabled || c->IsEnabled();
    if (pair.trigger) continue;
    b2WorldManifold world_manifold;
    c->GetWorldManifold(&world_manifold);
    int count = c->GetManifold()->pointCount;
    if (count == 0) continue;
    if (pair.points.empty()) pair.normal = FromB2(world_manifold.normal) * (flip ? -1.f : 1.f);
    for (int i = 0; i < count; ++i) pair.points.push_back(FromB2(world_manifold.points[i]));
  }
  for (auto& [key, pair] : out)
    if (!pair.trigger && !pair.points.empty()) Snap(pair.normal, pair.points);
}

void ContactTracker::Update(b2World& world) {
  std::map<Key, Pair> now;
  Collect(world, now);
  std::vector<std::pair<Key, Pair>> ended;
  for (auto& [key, pair] : touching_)
    if (!now.count(key)) ended.emplace_back(key, pair);
  std::vector<std::pair<Key, bool>> current;  // key, and whether it is new
  current.reserve(now.size());
  for (auto& [key, pair] : now) current.emplace_back(key, !touching_.count(key));
  touching_ = std::move(now);
  for (auto& [key, isNew] : current) {
    auto it = touching_.find(key);
    if (it == touching_.end()) continue;  // a callback before this one removed it
    Pair pair = it->second;
    Dispatch(key, pair, isNew ? Phase::Enter : Phase::Stay);
  }
  for (auto& [key, pair] : ended) Dispatch(key, pair, Phase::Exit);
}

void ContactTracker::ReportExits(Collider2D* collider) {
  std::vector<std::pair<Key, Pair>> ended;
  for (auto it = touching_.begin(); it != touching_.end();) {
    if (it->first.first == collider->Id() || it->first.second == collider->Id()) {
      ended.emplace_back(it->first, it->second);
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, pair] : ended) Dispatch(key, pair, Phase::Exit);
}

void ContactTracker::Dispatch(const Key& key, const Pair& pair, Phase phase) {
  auto stillTouching = [&] { return phase == Phase::Exit || touching_.count(key); };
  if (!pair.a || !pair.b || !stillTouching()) return;
  Notify(*pair.a, *pair.b, pair, -pair.normal, phase);
  // The first side's callbacks may have removed either collider or ended the contact.
  if (!pair.a || !pair.b || !stillTouching()) return;
  Notify(*pair.b, *pair.a, pair, pair.normal, phase);
}

void ContactTracker::Notify(Collider2D& receiver, Collider2D& other, const Pair& pair,
                            Vec2 normalTowardReceiver, Phase phase) {
  GameObject* owner = receiver.gameObject();
  if (!owner || !other.gameObject()) return;
  std::vector<Ref<Component>> targets;
  for (Component* c : owner->GetComponents<Component>()) targets.emplace_back(c);
  Ref<Collider2D> otherRef(&other);
  if (pair.trigger) {
    for (auto& target : targets) {
      Component* c = target.get();
      if (!c || !c->enabled() || !otherRef) continue;
      if (phase == Phase::Enter)
        c->OnTriggerEnter2D(other);
      else if (phase == Phase::Stay)
        c->OnTriggerStay2D(other);
      else
        c->OnTriggerExit2D(other);
    }
    return;
  }
  Collision2D collision;
  collision.collider = &other;
  collision.otherCollider = &receiver;
  collision.gameObject = other.gameObject();
  collision.rigidbody = other.attachedRigidbody();
  collision.normal = normalTowardReceiver;
  collision.enabled = pair.enabled;
  if (phase != Phase::Exit)
    for (Vec2 p : pair.points) collision.contacts.push_back({p, normalTowardReceiver});
  for (auto& target : targets) {
    Component* c = target.get();
    if (!c || !c->enabled() || !otherRef) continue;
    if (phase == Phase::Enter)
      c->OnCollisionEnter2D(collision);
    else if (phase == Phase::Stay)
      c->OnCollisionStay2D(collision);
    else
      c->OnCollisionExit2D(collision);
  }
}

}  // namespace ef
