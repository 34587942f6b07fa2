/*
 * Turns joint components into Box2D joints. Enabling one only lists it with PhysicsSystem, whose
 * Sync calls TryCreate for each listed joint that has no Box2D joint yet. TryCreate works out the
 * bodies and world anchors as Ends, with this object's body as a, and passes them to the
 * subclass's Create. The fields are read only then, so a later change shows only once the joint is
 * made again.
 */
#include "engine/physics/joint_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace ef {
void Joint2D::OnEnable() { PhysicsSystem::Get().Add(this); }

void Joint2D::OnDisable() {
  // Find and not Get, which would add a new physics system when there is none.
  if (auto* physics = PhysicsSystem::Find()) physics->Remove(this);
}

// Waits until both bodies exist: the joint is made at the first step after that.
void Joint2D::TryCreate(PhysicsSystem& physics) {
  auto* own = gameObject()->GetComponent<Rigidbody2D>();
  if (!own || !own->Body()) return;
  GameObject* other = connectedBody ? connectedBody->gameObject() : nullptr;
  // Returning leaves joint_ null, so the next Sync tries again.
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
  // When Box2D destroys the joint along with a body, JointListener finds this component through
  // the pointer and clears joint_, which would otherwise dangle.
  if (joint_) joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

EF_COMPONENT(Joint2D) {
  t.Field("connectedBody", &Joint2D::connectedBody)
      .Field("anchor", &Joint2D::anchor)
      .Field("connectedAnchor", &Joint2D::connectedAnchor)
      .Field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor)
      .Field("enableCollision", &Joint2D::enableCollision);
}

b2Joint* DistanceJoint2D::Create(b2World& world, const Ends& ends) {
  b2DistanceJointDef def;
  def.Initialize(ends.a, ends.b, ends.anchorA, ends.anchorB);
  // Initialize has measured the length between the anchors, and a negative distance keeps it. A
  // distance of 0 becomes b2_linearSlop; 3 gives the range 3 to 3, or 0 to 3 with maxDistanceOnly.
  if (distance >= 0) def.length = std::max(distance, b2_linearSlop);
  def.maxLength = def.length;
  def.minLength = maxDistanceOnly ? 0 : def.length;
  def.collideConnected = enableCollision;
  return world.CreateJoint(&def);
}

EF_COMPONENT(DistanceJoint2D) {
  t.Base<Joint2D>()
      .Field("distance", &DistanceJoint2D::distance)
      .Field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly);
}

b2Joint* FixedJoint2D::Create(b2World& world, const Ends& ends) {
  b2WeldJointDef def;
  def.Initialize(ends.b, ends.a, ends.anchorA);
  def.collideConnected = enableCollision;
  return world.CreateJoint(&def);
}

EF_COMPONENT(FixedJoint2D) { t.Base<Joint2D>(); }

float HingeJoint2D::JointAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(Joint());
  return j ? j->GetJointAngle() * kRadToDeg : 0;
}

b2Joint* HingeJoint2D::Create(b2World& world, const Ends& ends) {
  b2RevoluteJointDef def;
  // Box2D measures B's turn against A: the other body is A, so the angle is this body's own.
  def.Initialize(ends.b, ends.a, ends.anchorA);
  // Initialize puts both local anchors at anchorA. Box2D's A is ends.b here, so its anchor is
  // moved to anchorB; if the two differ, the solver pulls them together.
  def.localAnchorA = ends.b->GetLocalPoint(ends.anchorB);
  def.collideConnected = enableCollision;
  def.enableLimit = useLimits;
  def.lowerAngle = lowerAngle * kDegToRad;
  def.upperAngle = upperAngle * kDegToRad;
  return world.CreateJoint(&def);
}

EF_COMPONENT(HingeJoint2D) {
  t.Base<Joint2D>()
      .Field("useLimits", &HingeJoint2D::useLimits)
      .Field("lowerAngle", &HingeJoint2D::lowerAngle)
      .Field("upperAngle", &HingeJoint2D::upperAngle);
}

float SliderJoint2D::JointTranslation() const {
  auto* j = static_cast<b2PrismaticJoint*>(Joint());
  return j ? j->GetJointTranslation() : 0;
}

b2Joint* SliderJoint2D::Create(b2World& world, const Ends& ends) {
  b2PrismaticJointDef def;
  // At 0 degrees the axis is (1, 0), at 90 about (0, 1). Initialize stores it in the other body's
  // space, so it turns with that body.
  b2Vec2 axis(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad));
  // Box2D moves B along an axis fixed in A: the other body is A, so the travel is this body's own.
  def.Initialize(ends.b, ends.a, ends.anchorA, axis);
  def.localAnchorA = ends.b->GetLocalPoint(ends.anchorB);
  def.collideConnected = enableCollision;
  def.enableLimit = useLimits;
  def.lowerTranslation = lowerTranslation;
  def.upperTranslation = upperTranslation;
  return world.CreateJoint(&def);
}

EF_COMPONENT(SliderJoint2D) {
  t.Base<Joint2D>()
      .Field("angle", &SliderJoint2D::angle)
      .Field("useLimits", &SliderJoint2D::useLimits)
      .Field("lowerTranslation", &SliderJoint2D::lowerTranslation)
      .Field("upperTranslation", &SliderJoint2D::upperTranslation);
}

}  // namespace ef
