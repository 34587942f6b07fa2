#pragma once

#include "engine/core/math.hpp"

namespace ef {

class Collider2D;
class GameObject;

// The first collider a ray meets; false when it meets none.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  GameObject* gameObject = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;

  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace ef
