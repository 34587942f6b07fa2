/*
 * Follows a level from play to its end: swapping heroes, taking diamonds, opening doors, saving a
 * win, and dying with one revive. Door flags, death flags and the win state are shared statics or
 * singletons, so each check lets a few frames pass after a change for the game to react.
 * `GameObject::Find` doubles as a visibility test here, since it yields null while a popup or
 * marker is hidden. Heroes are often placed straight at a door or diamond, which keeps walking out
 * of these checks.
 */
#include <gtest/gtest.h>

#include "game/ads/ad_bridge.hpp"
#include "game/mechanics/doors_and_diamonds.hpp"
#include "game/play/input_manager.hpp"
#include "game/play/touch_button.hpp"
#include "game/state/diamonds.hpp"
#include "tests/support/play_fixture.hpp"

namespace ef {
namespace {

using LevelFlowTest = test::PlayFixture;

const char* kRoom =
    "...........\n"
    ".F.I...D.E.\n"
    "###########\n";

TEST_F(LevelFlowTest, HoldingSwapTogglesOncePerPress) {
  ASSERT_TRUE(Load(kRoom));
  auto* swap = GameObject::Find("CanvasController/ButtonSwap")->GetComponent<touchButton>();
  // The three frames after the release let the game see the button up, so the next call counts as
  // a new press.
  auto press = [&](int frames) {
    swap->PressDown();
    Frames(frames);
    swap->Release();
    Frames(3);
  };
  EXPECT_FALSE(InputManager::fire) << "ice is driven at start";
  press(20);
  EXPECT_TRUE(InputManager::fire);
  // The expected states run false, true after 20 frames, still true after 1, and false after 2, so
  // two frames are the shortest press that toggles.
  press(1);
  EXPECT_TRUE(InputManager::fire) << "a one-frame tap never reaches Held";
  press(2);
  EXPECT_FALSE(InputManager::fire);
  EXPECT_FALSE(GameObject::Find("CanvasController/ImaRed"))
      << "the red marker shows only while fire is driven";
  EXPECT_TRUE(GameObject::Find("CanvasController/ImaBlue"));
}

TEST_F(LevelFlowTest, AWinSavesTheFurthestLevelOfItsRangeAndNeverLowersIt) {
  // The value saved is the build index of the level won, kept only if it is higher than the stored
  // one: winning index 5 over a stored 8 leaves 8, while index 8 over a stored 5 writes 8.
  struct Case {
    const char* scene;  // its build index decides the key
    const char* key;
    int before;  // -1: absent
    int after;   // -1: still absent
  } cases[] = {
      {"lv04", "saveScence", 8, 8},                // index 5 leaves a higher value
      {"lv07", "saveScence", 5, 8},                // index 8
      {"lv20", "saveScence", -1, 21},              // index 21, the last normal level
      {"EasyModelv1", "saveScenceEasy", -1, 22},   // index 22
      {"EasyModelv29", "saveScenceEasy", 30, 50},  // index 50
      {"EasyModelv30", "saveScenceEasy", -1, -1},  // index 51 saves nothing
  };
  for (const auto& c : cases) {
    ResetStatics();
    // Both keys are cleared so that a value saved by one case cannot decide the next.
    Settings::DeleteKey("saveScence");
    Settings::DeleteKey("saveScenceEasy");
    if (c.before >= 0) Settings::SetInt(c.key, c.before);
    ASSERT_TRUE(Load(kRoom, c.scene));
    Frames(2);
    // Raising both door flags by hand wins the level without moving the heroes; the next frames
    // pick the win up.
    OpenDoor::openFire = openDoorIce::openIce = true;
    Frames(2);
    EXPECT_TRUE(InputManager::IM->isCalWin) << c.scene;
    EXPECT_EQ(Settings::GetInt(c.key, -1), c.after) << c.scene;
    EXPECT_FALSE(FireController::canMove || IceController::canJump) << "the heroes stop";
    // A win in the easy range must leave normal progress untouched, even when it saves nothing at
    // all.
    if (std::string(c.key) == "saveScenceEasy") {
      EXPECT_FALSE(Settings::HasKey("saveScence")) << c.scene;
    }
  }
}

TEST_F(LevelFlowTest, TheFirstDeathOffersOneReviveThenTheGameIsOver) {
  // The bridge takes ownership of the host. The raw pointer is kept only to ask what was
  // requested, and must not be used once the host is replaced at the end.
  auto* host = new RecordingAdHost;
  AdBridge::SetHost(std::unique_ptr<AdHost>(host));
  ASSERT_TRUE(
      Load(".F...I..D.E\n"
           "##~~#######\n"));
  Frames(30);
  GameObject* popHS = GameObject::Find("CanvasHS");
  EXPECT_EQ(popHS, nullptr) << "hidden at start";
  InputManager::fire = true;
  Input::SetKey(Key::Right, true);
  Frames(120);  // into the water, then the death animation
  Input::SetKey(Key::Right, false);
  ASSERT_TRUE(FireController::Die);
  EXPECT_TRUE(GameObject::Find("CanvasHS")) << "revive offered";
  EXPECT_EQ(Time::timeScale, 0) << "a fire death waits in the popup";
  EXPECT_TRUE(host->Requested("ADShowNative", "101"));

  // Accepting has to undo all the death did: clear the flag, restart time and hide the popup.
  // Without time running again the second walk below could not happen.
  InputManager::IM->yesHoiSinh();
  EXPECT_TRUE(host->Requested("ADShowVideo", "Revive"));
  EXPECT_FALSE(FireController::Die);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_FALSE(GameObject::Find("CanvasHS"));
  Frames(5);
  EXPECT_NEAR(FireHero()->transform().Position().x, Fire()->hs.x, 0.3f) << "back at the revive point";

  // The revive point lies left of the same water, so the same key leads to a second death, this
  // time with the revive used up.
  Input::SetKey(Key::Right, true);
  Frames(120);
  Input::SetKey(Key::Right, false);
  ASSERT_TRUE(FireController::Die);
  EXPECT_FALSE(GameObject::Find("CanvasHS"));
  EXPECT_TRUE(GameObject::Find("CanvasController/PopGO")) << "the second death ends the game";
  AdBridge::SetHost(nullptr);
}

TEST_F(LevelFlowTest, ADoorOpensForItsHeroOnceItsColoursAreTaken) {
  // Two red diamonds and a white one; no blue at all.
  ASSERT_TRUE(
      Load("...........\n"
           ".F.I.rrw.DE\n"
           "###########\n"));
  Frames(10);
  KCtext* counter = KCtext::textKC.get();
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->kcRe, 2);
  EXPECT_EQ(counter->kcWh, 1);
  EXPECT_FALSE(counter->blueOK) << "set only when a diamond is taken";

  // Column 10 holds the ice door and column 9 the fire door. Although the map has no blue diamond,
  // ice cannot open its door until some pickup has made the counter work out `blueOK`.
  Place(IceHero(), {10.5f, 1.5f});
  Frames(10);
  EXPECT_FALSE(openDoorIce::openIce) << "no diamond taken yet";
  // Taking the white diamond leaves no white and no blue, so both flags turn true and ice's door
  // can open. The two reds still hold fire's door shut.
  Place(IceHero(), {7.5f, 1.5f});  // the white one
  Frames(10);
  EXPECT_TRUE(counter->blueOK && counter->whiteOK);
  EXPECT_EQ(Diamonds::GetBlueDiamonds(), 1) << "a white diamond taken by ice pays blue";
  Place(IceHero(), {10.5f, 1.5f});
  Frames(10);
  EXPECT_TRUE(openDoorIce::openIce);

  Place(FireHero(), {9.5f, 1.5f});
  Frames(10);
  EXPECT_FALSE(OpenDoor::openFire) << "the reds are still there";
  Place(IceHero(), {3.5f, 1.5f});
  Frames(10);
  EXPECT_FALSE(openDoorIce::openIce) << "walking out closes the door";
  Place(IceHero(), {5.5f, 1.5f});
  Frames(10);
  EXPECT_EQ(counter->kcRe, 2) << "ice leaves red diamonds alone";

  // `Place` jumps from spot to spot, so fire has to be put on each red diamond in turn, at x = 5.5
  // and 6.5, before its door is tried again.
  Place(FireHero(), {5.5f, 1.5f});
  Frames(5);
  Place(FireHero(), {6.5f, 1.5f});
  Frames(5);
  EXPECT_EQ(Diamonds::GetRedDiamonds(), 2);
  Place(FireHero(), {9.5f, 1.5f});
  Frames(10);
  EXPECT_TRUE(OpenDoor::openFire);
}

// Unlike the level with diamonds, no pickup is needed first: standing in the doors at x = 7.5 and
// 9.5 is enough to open both and win.
TEST_F(LevelFlowTest, ALevelWithoutDiamondsIsWonWithBothHeroesInTheirDoors) {
  ASSERT_TRUE(Load(kRoom));
  Frames(10);
  Place(FireHero(), {7.5f, 1.5f});
  Place(IceHero(), {9.5f, 1.5f});
  Frames(30);
  EXPECT_TRUE(OpenDoor::openFire && openDoorIce::openIce);
  EXPECT_TRUE(InputManager::IM->isCalWin);
}

}  // namespace
}  // namespace ef
