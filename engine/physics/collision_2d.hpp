#pragma once

#include <vector>

#include "engine/core/math.hpp"

namespace ef {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // from the other collider toward the receiver
};

// What a collision callback receives. Points are in world space, sorted by x then y
// so both sides and every step see them in the same order.
struct Collision2D {
  Collider2D* collider = nullptr;        // the other object's collider
  Collider2D* otherCollider = nullptr;   // the receiver's own collider
  GameObject* gameObject = nullptr;      // the other object
  Rigidbody2D* rigidbody = nullptr;      // the other object's body, if it has one
  std::vector<ContactPoint2D> contacts;  // empty when the collision ends
  Vec2 normal;                           // from the other collider toward the receiver
  bool enabled = true;                   // the contact takes part in the solve

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace ef
