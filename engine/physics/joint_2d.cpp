#include "engine/physics/joint_2d.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace ef {

void Joint2D::OnEnable() { PhysicsSystem::Get().Add(this); }

void Joint2D::OnDisable() {
  if (auto* physics = PhysicsSystem::Find()) physics->Remove(this);
}

// Waits until both bodies exist: the joint is made at the first step after that.
void Joint2D::TryCreate(PhysicsSystem& physics) {
  auto* own = gameObject()->GetComponent<Rigidbody2D>();
  if (!own || !own->Body()) return;
  GameObject* other = connectedBody ? connectedBody->gameObject() : nullptr;
  if (connectedBody && !connectedBody->Body()) return;
  b2Body* otherBody = other ? connectedBody->Body() : physics.BodyOf(nullptr);
  Ends ends;
  ends.a = own->Body();
  ends.b = otherBody;
  ends.anchorA = ToB2(transform().TransformPoint(anchor).xy());
  if (autoConfigureConnectedAnchor)
    ends.anchorB = ends.anchorA;
  else
    ends.anchorB = ToB2(other ? other->transform().TransformPoint(connectedAnchor).xy() : connectedAnchor);
  joint_ = Create(physics.World(), ends);
  if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

EF_COMPONENT(Joint2D) {
  t.Field("connectedBody", &Joint2D::connectedBody)
      .Field("anchor", &Joint2D::anchor)
      .Field("connectedAnchor", &Joint2D::connectedAnchor)
      .Field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor)
      .Field("enableCollision", &Joint2D::enableCollision);
}

}  // namespace ef
