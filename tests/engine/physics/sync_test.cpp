/*
 * Runs each scene through one pattern: load it beside a common ground, let 60 steps pass, make one
 * change, step again and check the outcome. The cases change a collider's size, a body's gravity
 * or velocity, an object's parent, and the set of contact listeners. Some checks read the Box2D
 * side and others the transforms or the contact log, depending on where a missed change would
 * show. The expected distances rest on a step of 0.02 seconds.
 */
#include <functional>

#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace ef::test {
namespace {

// The physics skips what cannot have changed (poses while no transform moved, colliders
// while their fields stay, who carries whom while the hierarchy stays): a change made
// after a quiet spell must still reach the world.
struct QuietCase {
  const char* name;
  // JSON text put after the ground in the scene's list; it may hold several objects separated by
  // commas.
  std::string objects;
  // Takes the base fixture because QuietTable is declared only further down. The cast inside the
  // functions is valid because the test passes itself, and it is a QuietTable.
  std::function<void(PhysicsTest&)> change;
  int steps;  // after the change
  std::function<void(PhysicsTest&)> check;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

// The functions in the table are not members of the fixture, so the two helpers they call are made
// public here.
class QuietTable : public PhysicsTest, public ::testing::WithParamInterface<QuietCase> {
 public:
  using PhysicsTest::Object;
  using PhysicsTest::Step;
};

TEST_P(QuietTable, AChangeAfterAQuietSpellReachesTheWorld) {
  const QuietCase& c = GetParam();
  // The ground is 20 wide and 1 tall around the origin, so its top lies at y = 0.5. A unit box
  // placed at y = 1 rests on it from the start.
  Load(R"({"objects": [{"name": "Ground", "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},)" +
       c.objects + "]}");
  Step(60);
  c.change(*this);
  Step(c.steps);
  c.check(*this);
}

// Measures the fixture inside Box2D rather than the component's field, which would show the new
// size even if nothing had been rebuilt. Box2D adds a thin skin around polygons, so the result is
// slightly above the nominal width.
float Width(GameObject* object) {
  const b2AABB box = object->GetComponent<Collider2D>()->Fixtures().at(0)->GetAABB(0);
  return box.upperBound.x - box.lowerBound.x;
}

// Reads the position from the Box2D body, so that it can be compared with the transform.
Vec2 BodyPosition(GameObject* object) { return FromB2(PhysicsSystem::Get().BodyOf(object)->GetPosition()); }

INSTANTIATE_TEST_SUITE_P(
    Sync, QuietTable,
    ::testing::Values(
        QuietCase{"AResizedColliderIsRebuilt",
                  R"({"name": "Block", "position": [0, 5], "components": [{"type": "BoxCollider2D"}]})",
                  [](PhysicsTest& t) {
                    static_cast<QuietTable&>(t).Object("Block")->GetComponent<BoxCollider2D>()->size = {4, 1};
                  },
                  1,
                  [](PhysicsTest& t) {
                    EXPECT_NEAR(Width(static_cast<QuietTable&>(t).Object("Block")), 4, 0.05f);
                  }},
        QuietCase{"AColliderUnderAFallingBodyFollowsIt",
                  R"({"name": "Faller", "position": [0, 8], "components": [
                        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D"}],
                      "children": [{"name": "Halo", "position": [0, 1],
                        "components": [{"type": "BoxCollider2D", "isTrigger": true}]}]})",
                  [](PhysicsTest& t) {
                    // With a gravity scale of 0 the body hangs still through the quiet spell; this
                    // write is what sets it falling.
                    static_cast<QuietTable&>(t).Object("Faller")->GetComponent<Rigidbody2D>()->gravityScale =
                        1;
                  },
                  20,
                  [](PhysicsTest& t) {
                    auto& q = static_cast<QuietTable&>(t);
                    GameObject* halo = q.Object("Faller/Halo");
                    EXPECT_LT(q.Object("Faller")->transform().Position().y, 7.9f);
                    PhysicsSystem::Get().Sync();  // what the next step starts from
                    // The halo has no Rigidbody2D of its own and moves only through its parent, so
                    // its body agrees with its transform only if the parent's fall was passed on
                    // to it.
                    Vec2 body = BodyPosition(halo), pose = halo->transform().Position().xy();
                    EXPECT_NEAR(body.x, pose.x, 1e-4f);
                    EXPECT_NEAR(body.y, pose.y, 1e-4f);
                  }},
        QuietCase{
            "AVelocityWrittenToABodyAtRestMovesIt",
            R"({"name": "Slider", "position": [0, 5], "components": [
                        {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D"}]})",
            [](PhysicsTest& t) {
              static_cast<QuietTable&>(t).Object("Slider")->GetComponent<Rigidbody2D>()->velocity = {1, 0};
            },
            10,
            [](PhysicsTest& t) {
              // A speed of 1 over 10 steps of 0.02 seconds gives 0.2. The body is kinematic, so
              // gravity and contacts do not alter that speed.
              EXPECT_NEAR(static_cast<QuietTable&>(t).Object("Slider")->transform().Position().x, 0.2f,
                          1e-3f);
            }},
        QuietCase{"ABodyPutUnderAMovingPlatformRidesAlong",
                  R"({"name": "Platform", "position": [0, 10], "components": [
                        {"type": "Rigidbody2D", "bodyType": "Kinematic", "velocity": [1, 0]},
                        {"type": "BoxCollider2D", "size": [2, 0.2]}]},
                     {"name": "Rider", "position": [0, 5], "components": [
                        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})",
                  [](PhysicsTest& t) {
                    auto& q = static_cast<QuietTable&>(t);
                    // The platform has already moved to about x = 1.2 by now. The rider keeps its
                    // world position of x = 0 when it gets its new parent, which is why the check
                    // expects 1 and not 2.2. They are 5 units apart in height and the rider has no
                    // gravity, so only the parent link can carry it.
                    q.Object("Rider")->transform().SetParent(&q.Object("Platform")->transform());
                  },
                  50,
                  [](PhysicsTest& t) {
                    // The platform moves 1 unit in 50 steps and the rider, carried, with it.
                    EXPECT_NEAR(
                        static_cast<QuietTable&>(t).Object("Platform/Rider")->transform().Position().x, 1.f,
                        0.02f);
                  }},
        QuietCase{
            "AListenerAddedToAQuietObjectHearsItsContacts",
            R"({"name": "Box", "position": [0, 1], "components": [
                        {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]})",
            [](PhysicsTest& t) { static_cast<QuietTable&>(t).Object("Ground")->AddComponent<ContactLog>(); },
            2,
            [](PhysicsTest& t) {
              // The box touched the ground long before the log was added, so the log is asked for
              // a continuing contact, not for a beginning one.
              const auto* stay =
                  static_cast<QuietTable&>(t).Object("Ground")->GetComponent<ContactLog>()->Last("Stay");
              ASSERT_NE(stay, nullptr);
              EXPECT_EQ(stay->other, "Box");
              // Seen from the ground, the normal points from the box down towards the ground.
              EXPECT_EQ(stay->normal, Vec2(0, -1));
            }}));

}  // namespace
}  // namespace ef::test
