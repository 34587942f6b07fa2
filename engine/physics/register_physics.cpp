/*
 * Puts the colliders, the joints, their bases Collider2D and Joint2D, and the rigid body into the
 * engine's type registry, one line per type in alphabetical order. A new component type of this
 * library needs its own line here.
 */
#include "engine/physics/register_physics.hpp"

#include "engine/core/registration.hpp"

namespace ef {

void RegisterPhysics(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, BoxCollider2D);
  EF_REGISTER_COMPONENT(registry, CapsuleCollider2D);
  EF_REGISTER_COMPONENT(registry, CircleCollider2D);
  EF_REGISTER_COMPONENT(registry, Collider2D);
  EF_REGISTER_COMPONENT(registry, DistanceJoint2D);
  EF_REGISTER_COMPONENT(registry, EdgeCollider2D);
  EF_REGISTER_COMPONENT(registry, FixedJoint2D);
  EF_REGISTER_COMPONENT(registry, HingeJoint2D);
  EF_REGISTER_COMPONENT(registry, Joint2D);
  EF_REGISTER_COMPONENT(registry, PolygonCollider2D);
  EF_REGISTER_COMPONENT(registry, Rigidbody2D);
  EF_REGISTER_COMPONENT(registry, SliderJoint2D);
}

}  // namespace ef
