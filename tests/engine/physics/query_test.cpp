/*
 * Loads small scenes from JSON text and asks the 2D physics about them: what a ray hits, where a
 * joint lets a body come to rest, and what outlines the debug view reports. The ray cases query
 * the world straight after loading, while the joint tests first run enough steps for the body to
 * reach its limit. The expected values follow from the numbers in the scene text, so a change to a
 * scene needs its checks worked out again.
 */
#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/joint_2d.hpp"
#include "engine/physics/physics_2d.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace ef::test {
namespace {

// No sizes are given, so the default shapes count: the box at x = 2 begins at 1.5, the one at x =
// 6 begins at 5.5, and the circle at y = 4 reaches down to 3.5. The ray cases below rely on these
// edges.
const char* kBeamRoom = R"({"objects": [
  {"name": "Mist", "position": [2, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true}]},
  {"name": "Receiver", "tag": "pos", "position": [6, 0], "components": [{"type": "BoxCollider2D"}]},
  {"name": "Mirror", "tag": "guong", "position": [0, 4], "components": [{"type": "CircleCollider2D"}]}]})";

struct RayCase {
  const char* name;
  Vec2 origin, direction;
  const char* hitName;  // null: nothing is hit
  const char* hitTag;
  Vec2 point, normal;
};

// GoogleTest finds this by its name and signature and uses it to show a case by its name in
// failure messages.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayTable : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTable, FindsTheFirstColliderAlongTheRay) {
  Load(kBeamRoom);
  const RayCase& c = GetParam();
  // Before any step: colliders made this frame are already there.
  RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction);
  // A miss has no object to look at, so the case ends here, before anything is read through the
  // hit.
  if (!c.hitName) {
    EXPECT_FALSE(hit);
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject->name, c.hitName);
  EXPECT_EQ(hit.gameObject->tag, c.hitTag);
  EXPECT_NEAR(hit.point.x, c.point.x, 1e-4f);
  EXPECT_NEAR(hit.point.y, c.point.y, 1e-4f);
  EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
  EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
  // Distance is in world units, whatever the length of the direction. The receiver case shoots
  // with {3, 0} from x = 4 to 5.5 and expects 1.5, not 0.5. The wider tolerance leaves room for
  // float rounding at distances such as 903.5.
  EXPECT_NEAR(hit.distance, Vec2::Distance(c.origin, c.point), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Rays, RayTable,
    ::testing::Values(RayCase{"HitsTriggerFirst", {-5, 0}, {1, 0}, "Mist", "Untagged", {1.5f, 0}, {-1, 0}},
                      RayCase{"HitsTaggedReceiver", {4, 0}, {3, 0}, "Receiver", "pos", {5.5f, 0}, {-1, 0}},
                      RayCase{"HitsFarAway", {0, -900}, {0, 1}, "Mirror", "guong", {0, 3.5f}, {0, -1}},
                      RayCase{"HitsNothing", {-5, 0}, {-1, 0}, nullptr, nullptr, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, HingeStopsAtItsLimit) {
  // A lever leaning right falls over until its hinge's limit holds it.
  Load(R"({"objects": [{"name": "Lever", "position": [0, 1], "rotation": -5, "components": [
      {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.2, 2]},
      {"type": "HingeJoint2D", "anchor": [0, -1], "useLimits": true, "lowerAngle": -30, "upperAngle": 30}]}]})");
  Step(150);
  auto* hinge = Object("Lever")->GetComponent<HingeJoint2D>();
  EXPECT_NEAR(hinge->JointAngle(), -30.f, 1.f);
  // The joint measures its angle from the pose the lever started in, so the world angle is the
  // starting -5 plus the limit of -30.
  EXPECT_NEAR(Object("Lever")->transform().Rotation().ZDegrees(), -35.f, 1.f);
  EXPECT_LT(Object("Lever")->transform().Rotation().z, 0.f);
}

TEST_F(PhysicsTest, SliderMovesOnlyAlongItsAxisWithinLimits) {
  Load(R"({"objects": [{"name": "Handle", "position": [0, 2], "components": [
      {"type": "Rigidbody2D", "velocity": [4, 3]}, {"type": "BoxCollider2D", "size": [0.5, 0.5]},
      {"type": "SliderJoint2D", "angle": 0, "useLimits": true, "lowerTranslation": -1, "upperTranslation": 1.5}]}]})");
  Step(60);
  Vec3 p = Object("Handle")->transform().Position();
  // The handle starts at x = 0 with a sideways speed of 4, so it reaches the upper limit of 1.5
  // well before the 60 steps are over and must then be held there.
  EXPECT_NEAR(p.x, 1.5f, 0.02f);
  EXPECT_NEAR(p.y, 2.f, 0.02f);  // gravity does not pull it off the axis
  EXPECT_NEAR(Object("Handle")->GetComponent<SliderJoint2D>()->JointTranslation(), 1.5f, 0.02f);
}

TEST_F(PhysicsTest, DistanceJointHangsAtItsLength) {
  Load(R"({"objects": [{"name": "Weight", "position": [2, 0], "components": [
      {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.2},
      {"type": "DistanceJoint2D", "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, 0]}]}]})");
  Step(200);
  Vec3 p = Object("Weight")->transform().Position();
  // The scene gives no length, so the joint has to take the starting distance, from (2, 0) to the
  // anchor at (0, 0). Only the distance and the side are checked, because the weight may still be
  // swinging.
  EXPECT_NEAR(Vec2::Distance(p.xy(), {0, 0}), 2.f, 0.02f);
  EXPECT_LT(p.y, 0.f);
}

TEST_F(PhysicsTest, DebugShapesOutlineEveryColliderInTheWorld) {
  Load(R"({"objects": [
    {"name": "Crate", "position": [1, 2], "rotation": 90, "components": [
      {"type": "BoxCollider2D", "size": [2, 1]}]},
    {"name": "Ball", "position": [-1, 0], "scale": [2, 2, 1], "components": [
      {"type": "CircleCollider2D", "radius": 0.5, "offset": [1, 0], "isTrigger": true}]},
    {"name": "Pill", "components": [{"type": "CapsuleCollider2D", "size": [1, 3]}]},
    {"name": "Rail", "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [2, 1]]}]}]})");
  auto shapes = Physics2D::DebugShapes();
  // Four colliders give five shapes, since the edge with three points is reported as two segments.
  ASSERT_EQ(shapes.size(), 5u);
  auto of = [&](const char* name) {
    std::vector<DebugShape> out;
    for (const auto& s : shapes)
      if (s.collider->gameObject()->name == name) out.push_back(s);
    return out;
  };
  auto crate = of("Crate").at(0);
  ASSERT_EQ(crate.points.size(), 4u);
  for (Vec2 p : crate.points) {  // turned a quarter: 1 wide, 2 tall
    EXPECT_NEAR(std::abs(p.x - 1), 0.5f, 1e-4f);
    EXPECT_NEAR(std::abs(p.y - 2), 1.f, 1e-4f);
  }
  auto ball = of("Ball").at(0);
  EXPECT_EQ(ball.kind, DebugShape::Kind::Circle);
  EXPECT_TRUE(ball.trigger);
  // The object's scale applies to both offset and radius: the centre is -1 + 2 × 1 = 1 and the
  // radius is 2 × 0.5 = 1.
  EXPECT_NEAR(ball.center.x, 1.f, 1e-5f);
  EXPECT_NEAR(ball.radius, 1.f, 1e-5f);
  auto pill = of("Pill").at(0);
  float top = -1e9f, side = 0;
  for (Vec2 p : pill.points) top = std::max(top, p.y), side = std::max(side, p.x);
  EXPECT_NEAR(top, 1.5f, 1e-4f);
  EXPECT_NEAR(side, 0.5f, 1e-4f);
  auto rail = of("Rail");
  ASSERT_EQ(rail.size(), 2u);
  // Either segment may come first, so it is enough that one of them ends at the last point.
  EXPECT_TRUE(rail[0].points.back() == Vec2(2, 1) || rail[1].points.back() == Vec2(2, 1));
}

}  // namespace
}  // namespace ef::test
