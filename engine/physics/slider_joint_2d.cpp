#include "engine/physics/slider_joint_2d.hpp"

#include <cmath>

#include "engine/core/registration.hpp"

namespace ef {

float SliderJoint2D::JointTranslation() const {
  auto* j = static_cast<b2PrismaticJoint*>(Joint());
  return j ? j->GetJointTranslation() : 0;
}

b2Joint* SliderJoint2D::Create(b2World& world, const Ends& ends) {
  b2PrismaticJointDef def;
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
