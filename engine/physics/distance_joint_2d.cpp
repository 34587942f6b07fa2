/*
 * Creates a Box2D distance joint that holds either a fixed length or an upper limit only.
 */
#include "engine/physics/distance_joint_2d.hpp"

#include <algorithm>

#include "engine/core/registration.hpp"

namespace ef {

b2Joint* DistanceJoint2D::Create(b2World& world, const Ends& ends) {
  b2DistanceJointDef def;
  def.Initialize(ends.a, ends.b, ends.anchorA, ends.anchorB);
  // Initialize has already set the length to the anchors' current distance, which a negative value
  // keeps; zero is raised to the slop.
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

}  // namespace ef
