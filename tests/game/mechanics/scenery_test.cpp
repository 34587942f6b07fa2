/*
 * Checks small scenery components by loading scenes written as JSON, running a set number of
 * frames and reading the objects back by name. A frame lasts 0.02 s here, so most expected values
 * are a rate times the frame count. Where movement is measured, a few frames run before the first
 * reading so that start-up does not count.
 */
#include "game/mechanics/scenery.hpp"

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/mechanics/mechanism_motion.hpp"
#include "tests/game/mechanics/mechanics_fixture.hpp"

namespace ef::test {
namespace {

// The expected offset is position over scale, halved: x is 4 / 2 / 2 = 1 and y is 2 / 1 / 2 = 1.
// The unequal scale shows that each axis is divided by its own size.
TEST_F(MechanicsTest, FollowUVScrollsWithItsObjectAtAFraction) {
  Load(Scene({R"({"name": "Back", "position": [4, 2], "scale": [2, 1, 1],
                 "components": [{"type": "SpriteRenderer", "drawMode": 2}, {"type": "FollowUV"}]})"}));
  Frames(1);
  Vec2 offset = Object("Back")->GetComponent<SpriteRenderer>()->textureOffset;
  EXPECT_FLOAT_EQ(offset.x, 1);
  EXPECT_FLOAT_EQ(offset.y, 1);
}

TEST_F(MechanicsTest, ScrollUVMovesOnePictureWidthEveryTenSeconds) {
  Load(Scene(
      {R"({"name": "Back", "components": [{"type": "SpriteRenderer", "drawMode": 2}, {"type": "ScrollUV"}]})"}));
  Frames(250);
  // 250 frames of 0.02 s are 5 s, half of the ten seconds one width takes, hence 0.5.
  EXPECT_NEAR(Object("Back")->GetComponent<SpriteRenderer>()->textureOffset.x, 0.5f, 1e-4);
}

struct DirectionCase {
  const char* name;
  bool flip;
  const char* property;  // the name the handler writes to
  float expectedZ;       // the material's "_Dir" z afterwards
};

class DirectionHandlerTest : public MechanicsTest, public ::testing::WithParamInterface<DirectionCase> {};

// The forward direction of an unturned object is (0, 0, 1); w is kept.
TEST_P(DirectionHandlerTest, WritesTheForwardDirectionKeepingW) {
  const DirectionCase& c = GetParam();
  Load(Scene({R"({"name": "Facing", "components": []})",
              std::string(R"({"name": "Shiny", "components": [{"type": "SpriteRenderer"},
                 {"type": "ShaderProperties", "vectors": [{"name": "_Dir", "value": [5, 5, 5, 0.5]}]},
                 {"type": "DirectionHandler", "DirTrans": "Facing", "PropName": ")") +
                  c.property + R"(", "FilpDir": )" + (c.flip ? "true" : "false") + "}]}"}));
  Frames(1);
  ShaderVector* v = Object("Shiny")->GetComponent<ShaderProperties>()->FindVector("_Dir");
  ASSERT_TRUE(v);
  EXPECT_FLOAT_EQ(v->z, c.expectedZ);
  EXPECT_FLOAT_EQ(v->w, 0.5f);
  // A z of 5 is the starting value and means nothing was written, so x and y still hold 5 and must
  // not be compared with zero.
  if (c.expectedZ != 5) {
    EXPECT_NEAR(v->x, 0, 1e-6);
    EXPECT_NEAR(v->y, 0, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Directions, DirectionHandlerTest,
                         ::testing::Values(DirectionCase{"Forward", false, "_Dir", 1},
                                           DirectionCase{"Flipped", true, "_Dir", -1},
                                           DirectionCase{"NoSuchProperty", true, "_Other", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten units a second, counted in frames of the 60 per second the levels were built at:
// each physics step lifts by a sixtieth of ten, whatever the frames last (0.02 s here).
TEST_F(MechanicsTest, UpdraftLiftsTenTimesATunedFrameEachStep) {
  Load(Scene(
      {SceneObject("Updraft", "", {0, 2}, R"({"type": "BoxCollider2D", "size": [2, 4], "isTrigger": true},
                                                   {"type": "phanLuc"})"),
       Floater("Ice", "PlayerIce", {0, 1})}));
  // The trigger spans y = 0 to 4. Fifteen steps of 10 / 60 carry Ice from 1 to about 3.5, so it is
  // still inside at the second reading.
  Frames(5);
  float before = Position("Ice").y;
  Frames(10);
  // Ten steps give 100 / 60 = 1.667; a lift scaled by the 0.02 s frame would give 2 and fail.
  EXPECT_NEAR(Position("Ice").y - before, 10 * 10 * kTunedFrame, 1e-3);
  Place("Ice", {5, 1});  // out of the updraft nothing lifts it
  Frames(2);
  before = Position("Ice").y;
  Frames(10);
  EXPECT_FLOAT_EQ(Position("Ice").y, before);
}

TEST_F(MechanicsTest, DeleteRemovesItsObjectAndAnimationEventsForwardBoth) {
  Load(Scene({R"({"name": "Gone", "components": [{"type": "Delete"}]})",
              R"({"name": "Relay", "components": [{"type": "AnimationEvents",
                  "onAnimation": [{"target": "Gone", "component": "Delete", "method": "DestroyNow"}]}]})"}));
  Frames(1);
  // The scene lists no target for the end event, so Gone has to survive it.
  Object("Relay")->SendMessage("OnAnimationEnd");
  Frames(1);
  EXPECT_TRUE(Object("Gone"));
  Object("Relay")->SendMessage("OnAnimation");
  Frames(1);
  EXPECT_EQ(Object("Gone"), nullptr);
}

TEST_F(MechanicsTest, SelfRotateAndSkyboxRotateFollowTimeAndThePlanet) {
  Load(Scene({R"({"name": "Planet", "components": [{"type": "SelfRotate", "Speed": 10}]})",
              R"({"name": "Sky", "components": [{"type": "SkyboxRotate", "Planet": "Planet"}]})"}));
  Frames(100);
  Quat planet = Object("Planet")->transform().Rotation();
  // One frame turns the planet by 0.2 degrees, so a tolerance of 0.05 fails if the rotation is
  // even a single frame out of step with the clock.
  EXPECT_NEAR(planet.EulerAngles().y, 10 * Time::time, 0.05);
  Quat sky = Object("Sky")->transform().Rotation();
  EXPECT_NEAR(sky.y, planet.y, 1e-6);
  EXPECT_NEAR(sky.w, planet.w, 1e-6);
}

}  // namespace
}  // namespace ef::test
