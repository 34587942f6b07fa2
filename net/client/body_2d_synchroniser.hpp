#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace ef::net {

// The stock 2D body synchroniser of a networked object: the owner's velocity,
// kinematic flag and gravity scale, applied to the body of the copy on the
// other devices.
class Body2DSynchroniser : public Component {
 public:
  // A sample from the owner; older ones than the last are ignored.
  void Receive(Vec2 velocity, bool kinematic, float gravityScale, uint32_t sequence);

 private:
  uint32_t last_ = 0;
  bool received_ = false;
};

}  // namespace ef::net
