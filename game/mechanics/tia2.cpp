/*
 * Moves up to three parts between pairs of markers and traces a beam of two legs whose hits choose
 * the marker for each part. Update moves the parts by the flags the previous trace left and only
 * then traces, so a new hit takes effect one frame later. The first leg is drawn on `lr` from this
 * object, though its ray runs from pos2 toward pos1; the second is drawn on `lr2` and aims at
 * pos3.
 */
#include "game/mechanics/tia2.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {
namespace {

bool Tagged(const RaycastHit2D& hit, const char* tag) { return hit.gameObject && hit.gameObject->tag == tag; }

// Lengthens a shorter line and leaves a longer one as it is, since Trace writes points 0 and 1.
void KeepTwoPoints(const Ref<LineRenderer>& line) {
  if (line && line->positionCount() < 2) line->SetPositionCount(2);
}

}  // namespace

void tia2::Start() {
  lr = gameObject()->GetComponent<LineRenderer>();
  KeepTwoPoints(lr);
  KeepTwoPoints(lr2);
  move = move2 = move3 = false;
  // posR1 alone decides for the first four markers; the last two depend on Rope3.
  if (posR1)
    for (const auto* marker : {&posR1, &posR2, &posR3, &posR4}) DetachMarker(*marker);
  if (Rope3) {
    DetachMarker(posR5);
    DetachMarker(posR6);
  }
}

void tia2::Update() {
  float dt = Time::deltaTime;
  MovePartToward(Rope, move ? posR2 : posR1, dt);
  // The pairs are not ordered alike: with the flags off the parts head for posR1, posR4 and posR5,
  // with them on for posR2, posR3 and posR6.
  MovePartToward(Rope2, move2 ? posR3 : posR4, dt);
  MovePartToward(Rope3, move3 ? posR6 : posR5, dt);
  // `ler2` still holds the last trace's answer, so the second line appears a frame after the
  // mirror is first hit.
  if (lr2) lr2->SetEnabled(ler2);
  if (lr && pos1 && pos2) Trace();
}

// The second and third gates change only when the mirrored segment hits something,
// so they keep their state while the first segment misses the mirror.
void tia2::Trace() {
  lr->SetPosition(0, transform().Position());
  Vec2 from = pos2->transform().Position().xy();
  RaycastHit2D hit = Physics2D::Raycast(from, pos1->transform().Position().xy() - from);
  if (!hit) return;
  lr->SetPosition(1, hit.point);
  // A mirror hit clears this flag too, because one tag cannot be both "pos" and "guong".
  move = Tagged(hit, "pos");
  if (!Tagged(hit, "guong")) {
    ler2 = false;
    return;
  }
  ler2 = true;
  // The second leg starts just off the mirror: a hit at (2, 1) continues from (1.97, 1.03).
  Vec2 start = hit.point + Vec2{-0.03f, 0.03f};
  if (lr2) lr2->SetPosition(0, start);
  Vec2 aim = pos3 ? pos3->transform().Position().xy() - start : Vec2{};
  hit = Physics2D::Raycast(start, aim);
  if (!hit) return;
  if (lr2) lr2->SetPosition(1, hit.point);
  move2 = Tagged(hit, "pos");
  move3 = Tagged(hit, "xich") && Rope3;
}

EF_COMPONENT(tia2) {
  t.Field("lr", &tia2::lr)
      .Field("lr2", &tia2::lr2)
      .Field("pos1", &tia2::pos1)
      .Required()
      .Field("pos2", &tia2::pos2)
      .Required()
      .Field("pos3", &tia2::pos3)
      .Field("Rope", &tia2::Rope)
      .Field("posR1", &tia2::posR1)
      .Field("posR2", &tia2::posR2)
      .Field("Rope2", &tia2::Rope2)
      .Field("posR3", &tia2::posR3)
      .Field("posR4", &tia2::posR4)
      .Field("Rope3", &tia2::Rope3)
      .Field("posR5", &tia2::posR5)
      .Field("posR6", &tia2::posR6)
      .Field("move", &tia2::move)
      .Field("move2", &tia2::move2)
      .Field("move3", &tia2::move3)
      .Field("ler2", &tia2::ler2);
}

}  // namespace ef
