#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "tests/engine/physics/physics_fixture.hpp"

namespace ef::test {
namespace {

class Shuttle : public Component {
 public:
  void FixedUpdate() override { transform().Translate({0.02f, 0, 0}); }  // 1 unit per second, by code
};
EF_COMPONENT(Shuttle) {}

struct CarryCase {
  const char* name;
  const char* platform;  // components of the platform
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }

class CarryTable : public PhysicsTest, public ::testing::WithParamInterface<CarryCase> {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    DescribeShuttle(TypeRegistry::Get());
  }
};

// A hero standing on a platform is made its child; the platform then carries it.
TEST_P(CarryTable, ChildOfMovingPlatformIsCarried) {
  Load(std::string(R"({"objects": [{"name": "Platform", "position": [0, 0], "components": [)") +
       GetParam().platform + R"(], "children": [
      {"name": "Hero", "position": [0, 0.75], "components": [
        {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]}]}]})");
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

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndDynamicFalls) {
  Load(R"({"objects": [
    {"name": "Floating", "position": [0, 5], "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D"}]},
    {"name": "Falling", "position": [3, 5], "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}]}]})");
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
  Step(5);
  EXPECT_NEAR(hero->transform().Position().x, 1.f, 0.01f);
  hero->transform().SetPosition({1, 3});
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
  body->SetVelocity({0, 0.1f});
  body->SetKinematic(true);
  float y = Object("Hero")->transform().Position().y;
  Step(50);
  EXPECT_NEAR(Object("Hero")->transform().Position().y, y + 0.1f, 0.001f);  // floats in place
  body->SetKinematic(false);
  Step(10);
  EXPECT_LT(Object("Hero")->transform().Position().y, y);
}

}  // namespace
}  // namespace ef::test
