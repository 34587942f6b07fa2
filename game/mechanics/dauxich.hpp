#pragma once

#include "engine/core/component.hpp"

namespace ef {

// A chain head: the chains stand still while it touches a "pos" anchor and run
// while it is off one.
class dauxich : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& c) override;
  void OnCollisionExit2D(const Collision2D& c) override;
};

}  // namespace ef
