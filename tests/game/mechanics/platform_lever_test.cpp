#include <gtest/gtest.h>

#include <cmath>

#include "game/mechanics/chains_and_platforms.hpp"
#include "tests/game/mechanics/mechanics_fixture.hpp"

namespace ef::test {
namespace {

class PlatformTest : public MechanicsTest {};

// The end points are children of the platform; they must stay put while it moves.
std::string Platform(Vec2 end1, Vec2 end2) {
  return SceneObject("Platform", "", {0, 0},
                     R"({"type": "moveGround", "pos1": "Platform/A", "pos2": "Platform/B"})",
                     Marker("A", end1) + "," + Marker("B", end2));
}

TEST_F(PlatformTest, ShuttlesAtOneUnitPerSecondArrivingExactly) {
  Load(Scene({Platform({0, 0}, {2, 0})}));
  Frames(1);  // at its first end: heads for the second
  Frames(50);
  EXPECT_NEAR(Position("Platform").x, 1, 1e-4);
  // It turns back once it is closer than a hundred-thousandth of a unit.
  int frames = 0;
  while (std::fabs(Position("Platform").x - 2) >= 1e-5f && frames < 60) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 50);
  EXPECT_EQ(Position("A").x, 0);  // the markers stayed where they were placed
  Frames(25);
  EXPECT_NEAR(Position("Platform").x, 1.5f, 1e-4);
}

TEST_F(PlatformTest, EqualEndPointsStandStill) {
  std::string platform = Platform({0, 0}, {0, 0});
  platform.replace(platform.find("[0.000000, 0.000000]"), 20, "[1, 1]");
  Load(Scene({platform}));
  Frames(60);
  Vec3 p = Position("Platform");
  Frames(60);
  EXPECT_EQ(Position("Platform"), p);
  EXPECT_EQ(p, Vec3(1, 1, 0));
}

struct LeverCase {
  const char* name;
  float degrees;  // the handle's lean
  float gateY;    // where the gate ends up
};

class LeverTest : public MechanicsTest, public ::testing::WithParamInterface<LeverCase> {};

TEST_P(LeverTest, LeanPicksTheGatePosition) {
  std::string lever = SceneObject(
      "Lever", "", {0, 0}, R"({"type": "gatCan", "Rope": "Gate", "pos1": "Lever/Up", "pos2": "Lever/Down"})",
      Marker("Up", {5, 2}) + "," + Marker("Down", {5, -2}));
  Load(Scene({lever, Marker("Gate", {5, 0})}));
  Frames(1);  // the markers leave the lever before it leans
  Object("Lever")->transform().SetLocalEulerAngles({0, 0, GetParam().degrees});
  Frames(150);
  EXPECT_FLOAT_EQ(Position("Gate").y, GetParam().gateY);
}

INSTANTIATE_TEST_SUITE_P(Levers, LeverTest,
                         ::testing::Values(LeverCase{"UprightCountsAsFirstSide", 0, 2},
                                           LeverCase{"LeaningRight", -30, 2},
                                           LeverCase{"LeaningLeft", 30, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, LeverWithoutGateTurnsBothMirrors) {
  Load(Scene({SceneObject("Lever", "", {0, 0}, R"({"type": "gatCan", "guong": "M1", "guong2": "M2"})"),
              Marker("M1", {3, 0}), Marker("M2", {6, 0})}));
  Frames(1);
  Object("Lever")->transform().SetLocalEulerAngles({0, 0, 20});
  Frames(600, 0.05f);
  EXPECT_NEAR(Object("M1")->transform().Rotation().ZDegrees(), 0, 0.01);
  EXPECT_NEAR(Object("M2")->transform().Rotation().ZDegrees(), -90, 0.01);
  Object("Lever")->transform().SetLocalEulerAngles({0, 0, 0});
  Frames(1, 0.05f);  // each frame covers the frame time's share of what is left
  EXPECT_NEAR(Object("M1")->transform().Rotation().ZDegrees(), 90 * 0.05f, 0.01);
  Frames(600, 0.05f);
  EXPECT_NEAR(Object("M2")->transform().Rotation().ZDegrees(), 90, 0.01);
}

}  // namespace
}  // namespace ef::test
