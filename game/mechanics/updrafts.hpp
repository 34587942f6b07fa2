#pragma once

#include "engine/core/component.hpp"

namespace ef {

// An updraft: whatever is inside its area rises by 10 units per second.
class phanLuc : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& other) override { Lift(other); }
  void OnTriggerStay2D(Collider2D& other) override { Lift(other); }

 private:
  void Lift(Collider2D& other);
};

}  // namespace ef
