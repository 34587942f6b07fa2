/*
 * Checks how a Rigidbody2D, its Box2D body and the object's transform act on one another: bodies
 * carry and drop objects, code moves objects, and written fields reach Box2D. Most tests build a
 * scene from JSON with Load, advance it with Step at 0.02 s a frame, and read back the transform
 * or the b2Body. Two tables supply platforms and pairs of write and check functions. The body type
 * names are tested without the fixture, since that test expects a build error and Load would
 * report it as a failure.
 */
#include <cmath>

#include "engine/core/registration.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace ef::test {
namespace {

// Moves its object by writing the transform, with no velocity for physics to read. Its speed
// equals that of the kinematic platform in the table, so both cases share one expected distance.
class Shuttle : public Component {
 public:
  void FixedUpdate() override { transform().Translate({0.02f, 0, 0}); }  // 1 unit per second, by code
};
// Provides DescribeShuttle, which SetUp calls so that scene JSON can name the type "Shuttle".
EF_COMPONENT(Shuttle) {}

struct CarryCase {
  const char* name;
  // A JSON fragment without the enclosing brackets, which the test puts around it.
  const char* platform;  // components of the platform
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class CarryTable : public PhysicsTest, public ::testing::WithParamInterface<CarryCase> {
 protected:
  // The base SetUp registers ContactLog, so an override has to call it as well as add its own
  // types.
  void SetUp() override {
    PhysicsTest::SetUp();
    DescribeShuttle(TypeRegistry::Get());
  }
};

// A hero standing on a platform is made its child; the platform then carries it.
TEST_P(CarryTable, ChildOfMovingPlatformIsCarried) {
  // The platform's top is at 0.5 and the hero's half height is 0.25, so at y = 0.75 the hero
  // starts just resting on it.
  Load(std::string(R"({"objects": [{"name": "Platform", "position": [0, 0], "components": [)") +
       GetParam().platform + R"(], "children": [
      {"name": "Hero", "position": [0, 0.75], "components": [
        {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]}]})");
  // Lets the contact settle before the starting x is taken. The 50 steps after it make one second,
  // in which a platform at 1 unit per second moves 1.0.
  Step(10);
  float startX = Object("Hero")->transform().Position().x;
  Step(50);
  EXPECT_NEAR(Object("Hero")->transform().Position().x - startX, 1.0f, 0.03f);
  EXPECT_NEAR(Object("Hero")->transform().Position().y, 0.75f, 0.03f);  // still on top, not fallen through
}

INSTANTIATE_TEST_SUITE_P(Platforms, CarryTable,
                         ::testing::Values(CarryCase{"KinematicVelocity", R"(
                             {"type": "Rigidbody2D", "bodyType": "Kinematic", "velocity": [1, 0]},
                             {"type": "BoxCollider2D", "size": [4, 1]})"},
                                           CarryCase{"MovedByCode", R"(
                             {"type": "BoxCollider2D", "size": [4, 1]}, {"type": "Shuttle"})"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One field to test: write sets it on the component, reached reads it from the Box2D body. Both
// are plain function pointers, so the lambdas in the table must not capture anything.
struct FieldCase {
  const char* name;
  void (*write)(Rigidbody2D& rb);
  bool (*reached)(const b2Body& body);
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldWriteTable : public PhysicsTest, public ::testing::WithParamInterface<FieldCase> {};

// Absolute tolerance for values that may pick up rounding on the way into Box2D, such as a
// converted angle or a computed mass.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// Code writes a field of a body that already exists; by the next physics step the
// Box2D body has it. Nothing moves the body on its own here (no gravity, no drag).
TEST_P(FieldWriteTable, WrittenFieldReachesTheBody) {
  Load(R"({"objects": [{"name": "Body", "position": [0, 5], "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "angularDrag": 0}, {"type": "BoxCollider2D"}]}]})");
  // The first step creates the body. Without it the write would only test the values a body is
  // created with, not changes to an existing one.
  Step(1);
  auto* rb = Object("Body")->GetComponent<Rigidbody2D>();
  ASSERT_NE(rb->Body(), nullptr);
  GetParam().write(*rb);
  Step(1);
  EXPECT_TRUE(GetParam().reached(*rb->Body()));
}

// angularVelocity is in degrees per second while Box2D works in radians, so the 90 written is
// expected back as 90 * kDegToRad, about 1.571. The last argument turns the case name into the
// test name, so names must be unique and hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldWriteTable,
    ::testing::Values(FieldCase{"BodyTypeKinematic",
                                [](Rigidbody2D& rb) { rb.bodyType = BodyType::Kinematic; },
                                [](const b2Body& b) { return b.GetType() == b2_kinematicBody; }},
                      FieldCase{"BodyTypeStatic", [](Rigidbody2D& rb) { rb.bodyType = BodyType::Static; },
                                [](const b2Body& b) { return b.GetType() == b2_staticBody; }},
                      FieldCase{"Velocity",
                                [](Rigidbody2D& rb) {
                                  rb.velocity = {3, -1};
                                },
                                [](const b2Body& b) {
                                  return Near(b.GetLinearVelocity().x, 3) &&
                                         Near(b.GetLinearVelocity().y, -1);
                                }},
                      FieldCase{"AngularVelocity", [](Rigidbody2D& rb) { rb.angularVelocity = 90; },
                                [](const b2Body& b) { return Near(b.GetAngularVelocity(), 90 * kDegToRad); }},
                      FieldCase{"GravityScale", [](Rigidbody2D& rb) { rb.gravityScale = 2.5f; },
                                [](const b2Body& b) { return b.GetGravityScale() == 2.5f; }},
                      FieldCase{"Mass", [](Rigidbody2D& rb) { rb.mass = 4; },
                                [](const b2Body& b) { return Near(b.GetMass(), 4); }},
                      FieldCase{"FixedRotation", [](Rigidbody2D& rb) { rb.fixedRotation = true; },
                                [](const b2Body& b) { return b.IsFixedRotation(); }},
                      FieldCase{"LinearDrag", [](Rigidbody2D& rb) { rb.linearDrag = 0.7f; },
                                [](const b2Body& b) { return b.GetLinearDamping() == 0.7f; }},
                      FieldCase{"AngularDrag", [](Rigidbody2D& rb) { rb.angularDrag = 0.3f; },
                                [](const b2Body& b) { return b.GetAngularDamping() == 0.3f; }}),
    [](const auto& info) { return std::string(info.param.name); });

// A custom mass survives the writes that make Box2D recompute it from the colliders.
TEST_F(PhysicsTest, SetMassOutlivesTypeAndRotationChanges) {
  Load(R"({"objects": [{"name": "Body", "position": [0, 5], "components": [
      {"type": "Rigidbody2D", "mass": 3}, {"type": "BoxCollider2D", "density": 10}]}]})");
  Step(1);
  auto* rb = Object("Body")->GetComponent<Rigidbody2D>();
  // Box2D recomputes the mass from the fixtures when fixed rotation changes, so the custom mass
  // has to be applied again afterwards.
  rb->fixedRotation = true;
  Step(1);
  EXPECT_NEAR(rb->Body()->GetMass(), 3, 1e-4f) << "after fixing the rotation";
  // Box2D gives a kinematic body zero mass, so the return to Dynamic must bring the 3 back. The
  // step between the two writes is needed: without it the type would be Dynamic again before Box2D
  // saw any change.
  rb->bodyType = BodyType::Kinematic;
  Step(1);
  rb->bodyType = BodyType::Dynamic;
  Step(1);
  EXPECT_NEAR(rb->Body()->GetMass(), 3, 1e-4f) << "after a turn as a kinematic body";
}

// Scene files name the body type in words; anything else is reported with its field.
TEST(BodyTypeField, LoadsTheNamesAndRejectsOthers) {
  Engine engine;
  auto built = BuildObjects(nlohmann::json::parse(R"({"objects": [
      {"name": "A", "components": [{"type": "Rigidbody2D", "bodyType": "Static"}]},
      {"name": "B", "components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]}]})"),
                            "bodies.json", nullptr);
  // The object with the bad body type is still built; the error is reported beside it rather than
  // dropping it.
  ASSERT_EQ(built.roots.size(), 2u);
  EXPECT_EQ(built.roots[0]->GetComponent<Rigidbody2D>()->bodyType, BodyType::Static);
  ASSERT_EQ(built.errors.size(), 1u);
  EXPECT_NE(built.errors[0].find("bodyType"), std::string::npos) << built.errors[0];
  EXPECT_NE(built.errors[0].find("bodies.json"), std::string::npos) << built.errors[0];
  // These roots were never passed to Birth, so the test has to dispose of them itself.
  DiscardUnborn(built.roots);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndDynamicFalls) {
  Load(R"({"objects": [
    {"name": "Floating", "position": [0, 5], "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D"}]},
    {"name": "Falling", "position": [3, 5], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}]})");
  // 50 steps of 0.02 s are one second. Integration in steps falls a little further than the
  // formula: with gravity near 9.8, 9.8 * 0.02 * 0.02 * (1 + ... + 50) is about 5.0 rather than
  // 4.9, which the tolerance of 0.15 allows for.
  Step(50);
  EXPECT_EQ(Object("Floating")->transform().Position().y, 5.f);
  // Free fall for one second: about 4.9 units.
  EXPECT_NEAR(Object("Falling")->transform().Position().y, 5.f - 4.9f, 0.15f);
  EXPECT_LT(Object("Falling")->GetComponent<Rigidbody2D>()->velocity.y, -9.f);
}

TEST_F(PhysicsTest, CodeMovesStickAndTimeScaleZeroStopsTheWorld) {
  Load(R"({"objects": [
    {"name": "Ground", "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
    {"name": "Hero", "position": [0, 0.75], "components": [
      {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]})");
  Step(10);
  GameObject* hero = Object("Hero");
  hero->transform().Translate({1, 0, 0});  // walking moves the position directly
  // The steps give physics the chance to pull the hero back to the body's old place; x staying at
  // 1 shows that the body followed the transform.
  Step(5);
  EXPECT_NEAR(hero->transform().Position().x, 1.f, 0.01f);
  hero->transform().SetPosition({1, 3});
  // timeScale is static and outlives this test, so it has to be back at 1 before the end or later
  // tests would stand still. The hero hangs in the air at y = 3, where any simulated time would
  // make it drop.
  Time::timeScale = 0;
  Step(20);
  EXPECT_EQ(hero->transform().Position().y, 3.f);
  Time::timeScale = 1;
  Step(5);
  EXPECT_LT(hero->transform().Position().y, 3.f);
}

TEST_F(PhysicsTest, SwitchingToKinematicHoldsTheBody) {
  Load(R"({"objects": [{"name": "Hero", "position": [0, 5], "components": [
      {"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}]}]})");
  Step(10);
  auto* body = Object("Hero")->GetComponent<Rigidbody2D>();
  // Replaces the speed gathered in 0.2 s of falling, which the kinematic body would otherwise
  // keep. At 0.1 units per second, the 50 steps below raise it by 0.1.
  body->SetVelocity({0, 0.1f});
  body->SetKinematic(true);
  float y = Object("Hero")->transform().Position().y;
  Step(50);
  EXPECT_NEAR(Object("Hero")->transform().Position().y, y + 0.1f, 0.001f);  // floats in place
  body->SetKinematic(false);
  // In these 0.2 s gravity pulls the body down by about 0.2, more than the 0.1 it had risen, so it
  // ends below y.
  Step(10);
  EXPECT_LT(Object("Hero")->transform().Position().y, y);
}

}  // namespace
}  // namespace ef::test
