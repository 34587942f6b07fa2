#include "game/mechanics/move_ground.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {
namespace {

// Positions count as equal when closer than a hundred-thousandth of a unit.
bool Same(Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-5f; }

}  // namespace

void moveGround::Start() {
  DetachMarker(pos1);
  DetachMarker(pos2);
  if (pos1) pos = pos1->transform().Position();
}

// With both end points in one place the target swaps every frame and the platform
// stands still.
void moveGround::Update() {
  if (!pos1 || !pos2) return;
  Transform& t = transform();
  t.SetPosition(Vec3::MoveTowards(t.Position(), pos, Time::deltaTime));
  if (Same(t.Position(), pos1->transform().Position())) pos = pos2->transform().Position();
  if (Same(t.Position(), pos2->transform().Position())) pos = pos1->transform().Position();
}

EF_COMPONENT(moveGround) {
  t.Field("pos1", &moveGround::pos1)
      .Required()
      .Field("pos2", &moveGround::pos2)
      .Required()
      .Field("pos", &moveGround::pos);
}

}  // namespace ef
