#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/collision_2d.hpp"

namespace ef {

// Turns Box2D's touching contacts into enter, stay and exit callbacks per pair of
// colliders. Pairs are kept in the order of the colliders' ids so that every run
// calls back in the same order.
class ContactTracker {
 public:
  // After a step: works out which pairs touch now and calls back. Enter and stay go
  // first, exits last, each in pair order.
  void Update(b2World& world);
  // A collider leaves the world: both sides hear that its contacts ended, at once.
  void ReportExits(Collider2D* collider);
  void Clear();

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  struct Pair {
    Key key;
    Ref<Collider2D> a, b;  // a has the lower id
    bool trigger = false;
    bool enabled = false;
    std::vector<Vec2> points;
    Vec2 normal;  // from a toward b
    bool isNew = false;
    bool endsNow = false;  // touched last step but not this one
    bool gone = false;     // reported ended already, by ReportExits
  };
  // One touching Box2D contact; a pair of colliders may have several (edges have a
  // fixture per segment).
  struct Touch {
    Key key;
    b2Contact* contact;
    Collider2D* a;
    Collider2D* b;
    bool flip;
    size_t order;  // place in Box2D's contact list, which breaks ties between a pair's contacts
  };
  enum class Phase { Enter, Stay, Exit };

  // Fills `next_` with this step's pairs, in key order, reusing its storage.
  void Collect(b2World& world);
  static void Fill(Pair& pair, const Touch* first, const Touch* last);
  // Marks the pairs that are new, and last step's pairs that ended.
  void Compare();
  void Dispatch(const Pair& pair, Phase phase);
  void Notify(Collider2D& receiver, const Ref<Collider2D>& otherRef, const Pair& pair,
              Vec2 normalTowardReceiver, Phase phase);

  std::vector<Touch> touches_;
  // What collision callbacks receive, one per level of callbacks nested in callbacks
  // (a callback that removes a collider hears of more contacts ending), so each keeps
  // its list of points between steps instead of allocating one per call.
  std::vector<std::unique_ptr<Collision2D>> collisions_;
  size_t collisionsInUse_ = 0;
  // This step's pairs, in key order. Callbacks may report exits but never add or drop
  // entries, so a pair can be called back in place.
  std::vector<Pair> touching_;
  // Last step's pairs while this step's are called back; then the storage for the next.
  std::vector<Pair> next_;
};

}  // namespace ef
