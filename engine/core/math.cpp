/*
 * Builds, combines and applies the rotations of Quat; Euler is made of AngleAxis turns, and
 * EulerAngles and ZDegrees read angles back.
 */
#include "engine/core/math.hpp"

namespace ef {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  float len = axis.Length();
  // An axis with almost no length gives no direction, so the result is no rotation.
  if (len < 1e-9f) return {};
  axis = axis / len;
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  float sinX = 2.f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinX = Clamp(sinX, -1.f, 1.f);
  float ex = std::asin(sinX);
  float ey = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y));
  float ez = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z));
  // Negative angles are moved up by a full turn, so -90 reads as 270.
  auto wrap = [](float deg) { return deg < 0 ? deg + 360.f : deg; };
  return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
  Quat p{v.x, v.y, v.z, 0};
  // Inverse only flips signs, so the vector keeps its length just for a unit quaternion.
  Quat r = *this * p * Inverse();
  return {r.x, r.y, r.z};
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-9f) return {};
  return {x / l, y / l, z / l, w / l};
}

float Quat::ZDegrees() const {
  Vec3 right = Rotate({1, 0, 0});
  return std::atan2(right.y, right.x) * kRadToDeg;
}

}  // namespace ef
