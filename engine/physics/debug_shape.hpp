#pragma once

#include <vector>

#include "engine/core/math.hpp"

namespace ef {

class Collider2D;

// One collider piece as a world-space outline, for drawing.
struct DebugShape {
  enum class Kind { Polygon, Circle, Segment };
  Kind kind = Kind::Polygon;
  std::vector<Vec2> points;  // polygon corners (closed) or the segment's two ends
  Vec2 center;               // circles
  float radius = 0;          // circles
  bool trigger = false;
  bool moving = false;  // on a dynamic or kinematic body
  const Collider2D* collider = nullptr;
};

}  // namespace ef
