#include "game/mechanics/updrafts.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {

constexpr float kLiftSpeed = 10;

// Each physics step in the draft lifts by a tuned frame's worth, so the draft carries a
// hero as high at any display rate.
void phanLuc::Lift(Collider2D& other) {
  other.gameObject()->transform().Translate({0, kLiftSpeed * kTunedFrame, 0});
}

EF_COMPONENT(phanLuc) {}

}  // namespace ef
