/*
 * Casts rays each frame, writes the hit points into line renderers and sets flags from the tag of
 * whatever was hit. In tia and tia2, Update first moves the gates by the flags and then calls
 * Trace, which renews them, so a gate reacts one frame after the beam reaches its receiver. Water
 * and snow are changed through ApplyBeamHit, which only sets a flag that their own components act
 * on. TiaController casts nothing: it turns mirrors from the position of its handle.
 */
#include "game/mechanics/beams_and_mirrors.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/mechanics/freezing_and_melting.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {
namespace {

// Four segments need five points: the origin and up to four hits.
constexpr int kPoints = 5;

bool Tagged(const RaycastHit2D& hit, const char* tag) { return hit.gameObject && hit.gameObject->tag == tag; }

// Trace and tialv3::Update write indexes 0 and 1, so a shorter line is brought up to two points; a
// longer one keeps its count.
void KeepTwoPoints(const Ref<LineRenderer>& line) {
  if (line && line->positionCount() < 2) line->SetPositionCount(2);
}

}  // namespace

void ApplyBeamHit(const RaycastHit2D& hit, bool blue) {
  if (!hit.gameObject) return;
  const std::string& tag = hit.gameObject->tag;
  if (tag == "watter" && blue) {
    if (auto* water = hit.gameObject->GetComponent<dongBang>()) water->dongbang = true;
  } else if (tag == "snow" && !blue) {
    if (auto* snow = hit.gameObject->GetComponent<tanBang>()) snow->tanbang = true;
  }
}

void tia::Start() {
  lr = gameObject()->GetComponent<LineRenderer>();
  if (lr) lr->SetPositionCount(kPoints);
  move = false;
  if (Rope) {
    DetachMarker(pos1);
    DetachMarker(pos2);
  }
}

void tia::Update() {
  MovePartToward(Rope, move ? pos2 : pos1, Time::deltaTime);
  if (lr) Trace();
}

// Folds the rest of the line onto one point. A beam that ends at its second hit calls SetPoints(2,
// p), which puts points 2, 3 and 4 on p, so the unused segments have no length and nothing remains
// of a longer beam from an earlier frame.
void tia::SetPoints(int from, Vec2 point) {
  for (int i = from; i < kPoints; ++i) lr->SetPosition(i, point);
}

// The result is the full offset to the marker, not a unit vector, and it is zero when no marker is
// set.
Vec2 tia::AimFrom(Vec2 start, const Ref<GameObject>& marker) const {
  return marker ? marker->transform().Position().xy() - start : Vec2{};
}

// Points not reached this frame keep where they were, so a beam that suddenly hits
// nothing leaves its last drawing in place.
void tia::Trace() {
  Vec2 origin = transform().Position().xy();
  lr->SetPosition(0, origin);
  RaycastHit2D hit = Physics2D::Raycast(origin, huongChieu);
  if (!hit) return;
  if (!Tagged(hit, "box")) {
    SetPoints(1, hit.point);
    ApplyBeamHit(hit, tiaxanh);
    // Assigned on both outcomes, so the gate heads back to pos1 once the first segment ends on
    // something that is neither a "box" nor a "pos". Endings at the second or third cast leave
    // move as it was.
    move = Tagged(hit, "pos");
    return;
  }
  lr->SetPosition(1, hit.point);
  // The next cast starts beside the hit, not on it: a hit at (2, 3) gives a start of (1.62, 2.62),
  // while the drawn corner stays at (2, 3). The aim is taken from the shifted start so that the
  // ray still runs through the marker.
  Vec2 start = hit.point - Vec2{0.38f, 0.38f};
  huongChieu2 = AimFrom(start, pos12);
  hit = Physics2D::Raycast(start, huongChieu2);
  if (!hit) return;
  if (!Tagged(hit, "guong")) {
    SetPoints(2, hit.point);
    return;
  }
  lr->SetPosition(2, hit.point);
  start = hit.point + Vec2{0.1f, -0.1f};
  huongChieu3 = AimFrom(start, pos13);
  hit = Physics2D::Raycast(start, huongChieu3);
  if (!hit) return;
  if (!Tagged(hit, "guong")) {
    SetPoints(3, hit.point);
    ApplyBeamHit(hit, tiaxanh);
    return;
  }
  lr->SetPosition(3, hit.point);
  start = hit.point + Vec2{0.1f, -0.1f};
  huongChieu4 = AimFrom(start, pos14);
  hit = Physics2D::Raycast(start, huongChieu4);
  if (!hit) return;
  lr->SetPosition(4, hit.point);
  ApplyBeamHit(hit, tiaxanh);
  move = Tagged(hit, "pos");
}

EF_COMPONENT(tia) {
  t.Field("lr", &tia::lr)
      .Field("huongChieu", &tia::huongChieu)
      .Field("pos12", &tia::pos12)
      .Field("pos13", &tia::pos13)
      .Field("pos14", &tia::pos14)
      .Field("huongChieu2", &tia::huongChieu2)
      .Field("huongChieu3", &tia::huongChieu3)
      .Field("huongChieu4", &tia::huongChieu4)
      .Field("tiaxanh", &tia::tiaxanh)
      .Field("Rope", &tia::Rope)
      .Field("pos1", &tia::pos1)
      .Field("pos2", &tia::pos2)
      .Field("move", &tia::move);
}

void tia2::Start() {
  lr = gameObject()->GetComponent<LineRenderer>();
  KeepTwoPoints(lr);
  KeepTwoPoints(lr2);
  move = move2 = move3 = false;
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
  // This gate rests at posR4 and is driven to posR3, the reverse of the numbering used for the
  // other two gates.
  MovePartToward(Rope2, move2 ? posR3 : posR4, dt);
  MovePartToward(Rope3, move3 ? posR6 : posR5, dt);
  // Reads the ler2 left by the previous frame's Trace, so the mirrored line appears or vanishes
  // one frame after the first segment meets or leaves the mirror.
  if (lr2) lr2->SetEnabled(ler2);
  if (lr && pos1 && pos2) Trace();
}

// The second and third gates change only when the mirrored segment hits something,
// so they keep their state while the first segment misses the mirror.
void tia2::Trace() {
  lr->SetPosition(0, transform().Position());
  // The ray runs from pos2 toward pos1, but the drawn line begins at this object's own position,
  // so the picture matches the cast only while the scene keeps these points in line.
  Vec2 from = pos2->transform().Position().xy();
  RaycastHit2D hit = Physics2D::Raycast(from, pos1->transform().Position().xy() - from);
  if (!hit) return;
  lr->SetPosition(1, hit.point);
  move = Tagged(hit, "pos");
  if (!Tagged(hit, "guong")) {
    ler2 = false;
    return;
  }
  ler2 = true;
  Vec2 start = hit.point + Vec2{-0.03f, 0.03f};
  if (lr2) lr2->SetPosition(0, start);
  Vec2 aim = pos3 ? pos3->transform().Position().xy() - start : Vec2{};
  hit = Physics2D::Raycast(start, aim);
  if (!hit) return;
  if (lr2) lr2->SetPosition(1, hit.point);
  move2 = Tagged(hit, "pos");
  // Without a Rope3 the flag stays false even when the segment ends on a "xich".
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

void tialv3::Start() {
  lr = gameObject()->GetComponent<LineRenderer>();
  KeepTwoPoints(lr);
}

void tialv3::Update() {
  if (!lr || !pos1 || !pos2) return;
  lr->SetPosition(0, transform().Position());
  Vec2 from = pos2->transform().Position().xy();
  RaycastHit2D hit = Physics2D::Raycast(from, pos1->transform().Position().xy() - from);
  if (!hit) return;
  lr->SetPosition(1, hit.point);
  // Here true means red, while ApplyBeamHit takes true for blue, hence the negation.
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

void TiaController::Start() { DetachMarker(guong2); }

void TiaController::Update() {
  // The handle's local x is scaled to an angle: at 0.5 units with an angle of 30, guong gets a
  // target of 15 and guong2, which turns twice as far, one of 30.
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
