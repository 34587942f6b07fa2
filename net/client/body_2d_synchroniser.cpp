/*
 * Filters incoming samples by sequence number and writes the fresh ones to the object's
 * Rigidbody2D, if it has one.
 */
#include "net/client/body_2d_synchroniser.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace ef::net {

EF_COMPONENT(Body2DSynchroniser) {}

void Body2DSynchroniser::Receive(Vec2 velocity, bool kinematic, float gravityScale, uint32_t sequence) {
  // The signed difference survives wraparound: last 0xFFFFFFFF and new 1 give 2, which passes,
  // while a duplicate gives 0.
  if (received_ && static_cast<int32_t>(sequence - last_) <= 0) return;
  last_ = sequence;
  received_ = true;
  auto* body = gameObject()->GetComponent<Rigidbody2D>();
  if (!body) return;
  if (body->isKinematic() != kinematic) body->SetKinematic(kinematic);
  if (body->gravityScale != gravityScale) body->SetGravityScale(gravityScale);
  body->SetVelocity(velocity);
}

}  // namespace ef::net
