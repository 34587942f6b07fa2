#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "game/play/fire_controller.hpp"
#include "game/play/input_manager.hpp"
#include "tests/game/mechanics/level_fixture.hpp"

namespace ef {
namespace {

class LevelBeamsTest : public test::LevelFixture {
 protected:
  // Each case loads afresh, with the statics a level starts from.
  bool Fresh(const std::string& rows, const std::string& entities, const std::string& name) {
    ResetStatics();
    Time::timeScale = 1;
    return Load(rows, entities, name);
  }
};

const char* kRoom =
    "#............#\n"
    "#............#\n"
    "#............#\n"
    "#............#\n"
    "#F........DEI#\n"
    "##############\n";

// A beam ending on a receiver lifts its gate at 1 unit per second; ending on
// anything else, the gate stays shut.
TEST_F(LevelBeamsTest, ABeamOnAReceiverOpensItsGate) {
  struct Case {
    const char* target;
    float rise;
  } cases[] = {{"receiver", 1}, {"mirror", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ASSERT_TRUE(Fresh(kRoom,
                      "gate g x=9.5 y=2.5 lift=2\n"
                      "beam b x=1.5 y=3.5 kind=bent color=red dir=1,0 gate=g\n" +
                          std::string(c.target) + " t x=6 y=3.5",
                      std::string("Receiver") + c.target));
    Frames(60);
    EXPECT_NEAR(Where("Level/Gate_g").y, 2.5f + c.rise, 0.05f);
  }
}

// A blue beam on a pool freezes it into ice that fire walks over; a red one
// leaves the pool as it was, and fire drowns in it.
TEST_F(LevelBeamsTest, ABlueBeamFreezesWaterIntoWalkableIce) {
  struct Case {
    const char* color;
    bool freezes;
  } cases[] = {{"blue", true}, {"red", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    ASSERT_TRUE(Fresh(kRoom,
                      "freezable w x=5 y=1 w=3\n"
                      "beam b x=5 y=4.5 kind=straight aim=5,1 color=" +
                          std::string(c.color),
                      std::string("Freeze") + c.color));
    Frames(60);
    GameObject* ice = At("Level/Freezable_w_Ice");
    EXPECT_EQ(ice->activeSelf(), c.freezes);
    EXPECT_EQ(At("Level/Freezable_w")->activeSelf(), !c.freezes);
    if (c.freezes) {
      EXPECT_FLOAT_EQ(ice->transform().LocalScale().x, 1);
    }
    InputManager::fire = true;
    Hold(Key::Right, 120);
    EXPECT_EQ(FireController::Die, !c.freezes);
    if (c.freezes) {
      EXPECT_GT(GameObject::FindWithTag("Player")->transform().Position().x, 6.2f) << "walked over the pool";
    }
  }
}

// A red beam on snow melts it into water; a blue one leaves it standing.
TEST_F(LevelBeamsTest, ARedBeamMeltsSnow) {
  struct Case {
    const char* color;
    bool melts;
  } cases[] = {{"red", true}, {"blue", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    ASSERT_TRUE(Fresh(kRoom,
                      "meltable s x=6 y=1 w=1 h=2\n"
                      "beam b x=3 y=2.5 kind=straight aim=6,2.5 color=" +
                          std::string(c.color),
                      std::string("Melt") + c.color));
    Frames(60);
    GameObject* water = At("Level/Meltable_s_Water");
    EXPECT_EQ(At("Level/Meltable_s")->activeSelf(), !c.melts);
    EXPECT_EQ(water->activeSelf(), c.melts);
    if (c.melts) {
      EXPECT_FLOAT_EQ(water->transform().LocalScale().x, 1);
    }
  }
}

// A hero standing in an updraft is carried up well past a jump's height.
TEST_F(LevelBeamsTest, AnUpdraftLiftsAHero) {
  ASSERT_TRUE(Fresh(kRoom, "updraft u x=12.5 y=2.6", "Updraft"));
  Transform& ice = GameObject::FindWithTag("PlayerIce")->transform();
  float start = ice.Position().y, top = start;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    top = std::max(top, ice.Position().y);
  }
  EXPECT_GT(top - start, 2) << "a jump reaches only about 1.4";
}

}  // namespace
}  // namespace ef
