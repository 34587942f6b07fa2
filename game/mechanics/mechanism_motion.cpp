/*
 * Provides small motion steps that mechanisms repeat every frame. Each step starts from where the
 * part now stands, so callers keep no progress of their own.
 */
#include "game/mechanics/mechanism_motion.hpp"

#include <cmath>

#include "engine/core/time.hpp"

namespace ef {

float TunedFrames() { return Time::deltaTime / kTunedFrame; }

void DetachMarker(const Ref<GameObject>& marker) {
  if (marker) marker->transform().SetParent(nullptr, true);
}

void MovePartToward(const Ref<GameObject>& part, const Ref<GameObject>& target, float maxStep) {
  if (!part || !target) return;
  Transform& t = part->transform();
  t.SetPosition(Vec3::MoveTowards(t.Position(), target->transform().Position(), maxStep));
}

Quat SlerpRotation(Quat a, Quat b, float t) {
  // On a very long frame the fraction can pass 1; clamping makes the turn end on the target
  // instead of beyond it.
  t = Clamp(t, 0.f, 1.f);
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation, so flipping one picks the shorter arc.
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa = 1 - t, wb = t;
  // Nearly equal rotations interpolate linearly; the angle would divide by almost zero.
  if (dot < 0.9995f) {
    float angle = std::acos(dot), s = std::sin(angle);
    wa = std::sin((1 - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

// With a fraction of 0.1, a part 90 degrees away has 81 left after one call and 72.9 after two.
void TurnPartToward(const Ref<GameObject>& part, float degrees, float fraction) {
  if (!part) return;
  Transform& t = part->transform();
  t.SetRotation(SlerpRotation(t.Rotation(), Quat::AngleAxis(degrees, {0, 0, 1}), fraction));
}

}  // namespace ef
