#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/debug_shape.hpp"
#include "engine/physics/raycast_hit_2d.hpp"

namespace ef {

// Queries on the running engine's physics world.
class Physics2D {
 public:
  // A ray from origin along direction with no length limit: the nearest collider
  // it meets, triggers included. A ray that starts inside a collider does not see it.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction);
  // The outline of every collider, in world space.
  static std::vector<DebugShape> DebugShapes();
};

}  // namespace ef
