/*
 * Reads the lever's own tilt every frame and drives either a gate or two mirrors from it.
 */
#include "game/mechanics/gates_and_levers.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {

void gatCan::Start() {
  if (!Rope) return;
  DetachMarker(pos1);
  DetachMarker(pos2);
}

// An upright lever (z exactly 0) counts as leaning to the first side.
void gatCan::Update() {
  // This is a quaternion component, not an angle, so only its sign is used.
  float z = transform().Rotation().z;
  float dt = Time::deltaTime;
  if (Rope) {
    MovePartToward(Rope, z <= 0 ? pos1 : pos2, dt);
  } else if (z <= 0) {
    // For mirrors dt is a fraction of the remaining angle, so they slow down as they near it; the
    // gate takes dt as a distance.
    TurnPartToward(guong, 90, dt);
    TurnPartToward(guong2, 90, dt);
  } else {
    TurnPartToward(guong, 0, dt);
    TurnPartToward(guong2, -90, dt);
  }
}

EF_COMPONENT(gatCan) {
  t.Field("Rope", &gatCan::Rope)
      .Field("pos1", &gatCan::pos1)
      .Field("pos2", &gatCan::pos2)
      .Field("guong", &gatCan::guong)
      .Field("guong2", &gatCan::guong2);
}

}  // namespace ef
