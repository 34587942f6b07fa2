#include "engine/physics/hinge_joint_2d.hpp"

#include "engine/core/registration.hpp"

namespace ef {

float HingeJoint2D::JointAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(Joint());
  return j ? j->GetJointAngle() * kRadToDeg : 0;
}

b2Joint* HingeJoint2D::Create(b2World& world, const Ends& ends) {
  b2RevoluteJointDef def;
  // Box2D measures B's turn against A: the other body is A, so the angle is this body's own.
  def.Initialize(ends.b, ends.a, ends.anchorA);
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

}  // namespace ef
