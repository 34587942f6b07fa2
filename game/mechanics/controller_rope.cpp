#include "game/mechanics/controller_rope.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {

void controllerRope::Start() {
  down1 = down2 = down = false;
  for (const auto* marker : {&pos1, &pos2, &pos1nut, &pos2nut}) DetachMarker(*marker);
}

void controllerRope::Update() {
  down = down1 || down2;
  float dt = Time::deltaTime;
  MovePartToward(Rope, down ? pos2 : pos1, dt);
  MovePartToward(nutbam, down ? pos2nut : pos1nut, dt);
}

void controllerRope::OnTriggerStay2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag == "Player") down1 = true;
  if (tag == "PlayerIce") down2 = true;
}

// Leaving any plate clears that hero's flag, even while it stands on another one;
// the plate under it sets the flag again at the next physics step.
void controllerRope::OnTriggerExit2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag == "Player") down1 = false;
  if (tag == "PlayerIce") down2 = false;
}

EF_STATIC_RESET(controllerRope) {
  controllerRope::down1 = controllerRope::down2 = controllerRope::down = false;
}

EF_COMPONENT(controllerRope) {
  t.Field("Rope", &controllerRope::Rope)
      .Field("pos1", &controllerRope::pos1)
      .Field("pos2", &controllerRope::pos2)
      .Field("nutbam", &controllerRope::nutbam)
      .Field("pos1nut", &controllerRope::pos1nut)
      .Field("pos2nut", &controllerRope::pos2nut);
}

}  // namespace ef
