#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace ef::net {

// The stock position synchroniser of a networked object. The owner's position
// goes out at the movement rate; on the other devices the object glides from
// where it is to each newly received position over one sample interval.
class TransformSynchroniser : public Component {
 public:
  // A received position farther than this is taken at once rather than glided to.
  float teleportDistance = 3;

  // A sample from the owner; older ones than the last are ignored.
  void Receive(Vec2 position, uint32_t sequence, float interval);
  void Update() override;

 private:
  Vec2 from_, to_;
  double receivedAt_ = 0;
  float interval_ = 1.f / 30;
  uint32_t last_ = 0;
  bool received_ = false;
};

}  // namespace ef::net
