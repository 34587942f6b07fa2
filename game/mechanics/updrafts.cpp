#include "game/mechanics/updrafts.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider_2d.hpp"

namespace ef {

constexpr float kLiftSpeed = 10;

void phanLuc::Lift(Collider2D& other) {
  other.gameObject()->transform().Translate({0, kLiftSpeed * Time::smoothDeltaTime, 0});
}

EF_COMPONENT(phanLuc) {}

}  // namespace ef
