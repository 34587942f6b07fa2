/*
 * Welds this object's body to the other body at the anchor, and registers the component with
 * Joint2D's fields.
 */
#include "engine/physics/fixed_joint_2d.hpp"

#include "engine/core/registration.hpp"

namespace ef {

b2Joint* FixedJoint2D::Create(b2World& world, const Ends& ends) {
  b2WeldJointDef def;
  def.Initialize(ends.b, ends.a, ends.anchorA);
  def.collideConnected = enableCollision;
  return world.CreateJoint(&def);
}

EF_COMPONENT(FixedJoint2D) { t.Base<Joint2D>(); }

}  // namespace ef
