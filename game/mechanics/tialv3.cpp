/*
 * Draws a straight beam each frame and passes what it hits to ApplyBeamHit. The line starts at
 * this object, while the ray is cast from pos2 toward pos1.
 */
#include "game/mechanics/tialv3.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/mechanics/beam_hit.hpp"

namespace ef {

void tialv3::Start() {
  lr = gameObject()->GetComponent<LineRenderer>();
  if (lr && lr->positionCount() < 2) lr->SetPositionCount(2);
}

void tialv3::Update() {
  if (!lr || !pos1 || !pos2) return;
  lr->SetPosition(0, transform().Position());
  Vec2 from = pos2->transform().Position().xy();
  RaycastHit2D hit = Physics2D::Raycast(from, pos1->transform().Position().xy() - from);
  // On a miss the far end of the line keeps its last place.
  if (!hit) return;
  lr->SetPosition(1, hit.point);
  // `tiado` is true for red while the call takes true for blue, hence the negation.
  ApplyBeamHit(hit, !tiado);
}

EF_COMPONENT(tialv3) {
  t.Field("lr", &tialv3::lr)
      .Field("pos1", &tialv3::pos1)
      .Required()
      .Field("pos2", &tialv3::pos2)
      .Required()
      .Field("tiado", &tialv3::tiado);
}

}  // namespace ef
