/*
 * Casts a ray each frame and draws its path as a line of five points, choosing each later leg by
 * the tag of what the one before it hit. Update first moves `Rope` according to `move` and then
 * traces, so a hit found in this frame moves the part from the next frame on. The legs share one
 * pattern: start a little off the last hit, aim at a marker, cast, draw.
 */
#include "game/mechanics/tia.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/physics_2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/mechanics/beam_hit.hpp"
#include "game/mechanics/mechanism_motion.hpp"

namespace ef {
namespace {

// Five points make four segments: the origin and up to four hits.
constexpr int kPoints = 5;

// A hit that carries no object matches no tag.
bool Tagged(const RaycastHit2D& hit, const char* tag) { return hit.gameObject && hit.gameObject->tag == tag; }

}  // namespace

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

// Gathers the rest of the line at one spot: a beam stopped at its first hit passes 1, so points 1
// to 4 coincide and the later segments have no length. Needs `lr`, which Update checks before
// tracing.
void tia::SetPoints(int from, Vec2 point) {
  for (int i = from; i < kPoints; ++i) lr->SetPosition(i, point);
}

// The result is not normalized, and it is the zero vector when the marker is unset.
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
    move = Tagged(hit, "pos");
    return;
  }
  lr->SetPosition(1, hit.point);
  // The next leg starts beside the hit, not on it: a hit at (3, 2) continues from (2.62, 1.62).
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
  // This is the last cast, so whatever it hits ends the beam, even another mirror.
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

}  // namespace ef
