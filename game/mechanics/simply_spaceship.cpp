/*
 * Moves the object each frame by two input axes times `speed`.
 */
#include "game/mechanics/simply_spaceship.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace ef {

void SimplySpaceship::Update() {
  Vec3 local{Input::GetAxis("Horizontal") * speed, Input::GetAxis("Vertical") * speed, 0};
  // The step is turned by the object's rotation before it is applied, and scaled by frame time so
  // that `speed` counts per second.
  transform().Translate(transform().Rotation().Rotate(local * Time::deltaTime));
}

EF_COMPONENT(SimplySpaceship) { t.Field("speed", &SimplySpaceship::speed); }

}  // namespace ef
