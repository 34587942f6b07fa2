/*
 * Compares the pairs of colliders touching after a step with those of the step before and calls
 * back the objects on both sides. Update gathers Box2D's contacts, sorts them by collider ids,
 * folds each run of equal keys into one pair, then walks the old and new lists together to find
 * what began and ended. The two lists swap roles each step, so their storage is reused. Callbacks
 * run last and may remove colliders, which re-enters through ReportExits; the gone flag and the
 * repeated null checks keep the walk valid.
 */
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
  // The points are levelled along with the normal: (0.005, 1) becomes (0, 1), and heights 1.00 and
  // 1.02 both become 1.01. For a wall, the shared x makes the sort below go by y rather than by
  // noise in x.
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

// Assigning a reference costs two atomic counts; most pairs touch the same colliders
// as the step before, so the slot usually holds them already.
void Keep(Ref<Collider2D>& slot, Collider2D* collider) {
  if (slot.get() != collider) slot = collider;
}

}  // namespace

void ContactTracker::Collect(b2World& world) {
  touches_.clear();
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    if (!a || !b || a == b) continue;
    // Box2D's normal runs from fixture A to fixture B. The flag records that the sides were
    // exchanged, so that Fill can negate it.
    bool flip = a->Id() > b->Id();
    if (flip) std::swap(a, b);
    touches_.push_back({{a->Id(), b->Id()}, c, a, b, flip, touches_.size()});
  }
  // The contacts of one pair keep Box2D's order; std::sort, unlike std::stable_sort,
  // needs no buffer from the heap.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& l, const Touch& r) {
    return l.key < r.key || (l.key == r.key && l.order < r.order);
  });
  size_t count = 0;
  for (size_t i = 0; i < touches_.size();) {
    size_t end = i + 1;
    while (end < touches_.size() && touches_[end].key == touches_[i].key) ++end;
    if (count == next_.size()) next_.emplace_back();
    Fill(next_[count++], &touches_[i], &touches_[end - 1] + 1);
    i = end;
  }
  next_.resize(count);
}

void ContactTracker::Fill(Pair& pair, const Touch* first, const Touch* last) {
  pair.key = first->key;
  Keep(pair.a, first->a);
  Keep(pair.b, first->b);
  pair.trigger = first->contact->GetFixtureA()->IsSensor() || first->contact->GetFixtureB()->IsSensor();
  pair.enabled = false;
  pair.points.clear();
  pair.normal = {};
  pair.isNew = pair.endsNow = pair.gone = false;
  for (const Touch* t = first; t != last; ++t) {
    b2Contact* c = t->contact;
    // A pair counts as enabled when at least one of its contacts is.
    pair.enabled = pair.enabled || c->IsEnabled();
    if (pair.trigger) continue;
    b2WorldManifold world_manifold;
    c->GetWorldManifold(&world_manifold);
    int count = c->GetManifold()->pointCount;
    if (count == 0) continue;
    // The first contact with points sets the normal for the whole pair; later ones only add
    // points.
    if (pair.points.empty()) pair.normal = FromB2(world_manifold.normal) * (t->flip ? -1.f : 1.f);
    for (int i = 0; i < count; ++i) pair.points.push_back(FromB2(world_manifold.points[i]));
  }
  if (!pair.trigger && !pair.points.empty()) Snap(pair.normal, pair.points);
}

void ContactTracker::Compare() {
  auto now = next_.begin();
  auto before = touching_.begin();
  // A merge of two lists sorted by key. With 1-2 and 3-4 now and 1-2 and 2-5 before, 1-2 carries
  // on, 2-5 ends and 3-4 is new. Gone pairs are skipped first, so one that touches again counts as
  // new.
  while (now != next_.end() || before != touching_.end()) {
    if (before != touching_.end() && before->gone) {
      ++before;
    } else if (now == next_.end() || (before != touching_.end() && before->key < now->key)) {
      (before++)->endsNow = true;
    } else if (before == touching_.end() || now->key < before->key) {
      (now++)->isNew = true;
    } else {
      ++now;
      ++before;
    }
  }
}

void ContactTracker::Update(b2World& world) {
  Collect(world);
  Compare();
  // Swapped before any callback, so that a collider removed by one marks pairs in this step's list
  // and their turn is skipped.
  touching_.swap(next_);
  for (const Pair& pair : touching_)
    if (!pair.gone) Dispatch(pair, pair.isNew ? Phase::Enter : Phase::Stay);
  for (const Pair& pair : next_)
    if (pair.endsNow) Dispatch(pair, Phase::Exit);
}

void ContactTracker::ReportExits(Collider2D* collider) {
  std::vector<size_t> ended;
  for (size_t i = 0; i < touching_.size(); ++i) {
    Pair& pair = touching_[i];
    if (pair.gone || (pair.key.first != collider->Id() && pair.key.second != collider->Id())) continue;
    // Marked before the callbacks below, so a nested call does not report the same pair twice.
    pair.gone = true;
    ended.push_back(i);
  }
  for (size_t i : ended) Dispatch(touching_[i], Phase::Exit);
}

void ContactTracker::Clear() {
  // Marking instead of erasing keeps an Update loop over the list valid, and the next comparison
  // reports no exits for these pairs.
  for (Pair& pair : touching_) pair.gone = true;
}

void ContactTracker::Dispatch(const Pair& pair, Phase phase) {
  // Exits must pass although the pair is gone, because ReportExits sets that flag before
  // dispatching.
  auto stillTouching = [&] { return phase == Phase::Exit || !pair.gone; };
  if (!pair.a || !pair.b || !stillTouching()) return;
  Notify(*pair.a, pair.b, pair, -pair.normal, phase);
  // The first side's callbacks may have removed either collider or ended the contact.
  if (!pair.a || !pair.b || !stillTouching()) return;
  Notify(*pair.b, pair.a, pair, pair.normal, phase);
}

void ContactTracker::Notify(Collider2D& receiver, const Ref<Collider2D>& otherRef, const Pair& pair,
                            Vec2 normalTowardReceiver, Phase phase) {
  Collider2D& other = *otherRef;
  GameObject* owner = receiver.gameObject();
  if (!owner || !other.gameObject() || !receiver.ObjectHearsContacts()) return;
  // A copy of the list: callbacks may add components, which hear from the next step on.
  auto targets = owner->ComponentRefs();
  if (pair.trigger) {
    for (const auto& target : *targets) {
      Component* c = target.get();
      // Checked for each target, since an earlier callback may have removed the component or the
      // other collider.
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
  // Nested callbacks may grow this vector; the unique_ptr keeps outer Collision2D objects at their
  // address. InUse releases the slot on every way out, exceptions included.
  if (collisionsInUse_ == collisions_.size()) collisions_.push_back(std::make_unique<Collision2D>());
  Collision2D& collision = *collisions_[collisionsInUse_];
  struct InUse {
    size_t& count;
    explicit InUse(size_t& c) : count(++c) {}
    ~InUse() { --count; }
  } inUse(collisionsInUse_);
  collision.contacts.clear();
  collision.collider = &other;
  collision.otherCollider = &receiver;
  collision.gameObject = other.gameObject();
  collision.rigidbody = other.attachedRigidbody();
  collision.normal = normalTowardReceiver;
  collision.enabled = pair.enabled;
  if (phase != Phase::Exit)
    for (Vec2 p : pair.points) collision.contacts.push_back({p, normalTowardReceiver});
  for (const auto& target : *targets) {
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
