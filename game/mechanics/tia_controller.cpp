/*
 * Turns this object's local x position into an angle each frame and passes it to TurnPartToward,
 * doubled for the second part.
 */
#include "game/mechanics/tia_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {

void TiaController::Start() { DetachMarker(guong2); }

void TiaController::Update() {
  // With `angle` 30, a handle at 1.5 gives 45 for `guong` and 90 for `guong2`.
  x = transform().LocalPosition().x * angle;
  TurnPartToward(guong, x, Time::deltaTime);
  TurnPartToward(guong2, 2 * x, Time::deltaTime);
}

EF_COMPONENT(TiaController) {
  t.Field("angle", &TiaController::angle)
      .Field("guong", &TiaController::guong)
      .Required()
      .Field("guong2", &TiaController::guong2)
      .Field("x", &TiaController::x);
}

}  // namespace ef
