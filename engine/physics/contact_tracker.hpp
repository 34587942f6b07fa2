#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider_2d.hpp"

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
  void Clear() { touching_.clear(); }

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  struct Pair {
    Ref<Collider2D> a, b;  // a has the lower id
    bool trigger = false;
    bool enabled = false;
    std::vector<Vec2> points;
    Vec2 normal;  // from a toward b
  };
  enum class Phase { Enter, Stay, Exit };

  void Collect(b2World& world, std::map<Key, Pair>& out) const;
  void Dispatch(const Key& key, const Pair& pair, Phase phase);
  void Notify(Collider2D& receiver, Collider2D& other, const Pair& pair, Vec2 normalTowardReceiver,
              Phase phase);

  std::map<Key, Pair> touching_;
};

}  // namespace ef
