/*
 * Drives the heroes through simulated keys, gamepads and pointer, and reads the outcome from
 * positions, velocities, the swap flag and the on-screen buttons. Input, the settings and the
 * game's statics are shared state that outlives a single level load, so cases that need a fresh
 * start call ResetStatics before Load, and inputs are released before the next check begins. The
 * tests cover swap mode, together mode, captured devices, rebinding and touch buttons.
 */
#include "game/play/controls.hpp"

#include <gtest/gtest.h>

#include "engine/physics/rigidbody_2d.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/play/input_manager.hpp"
#include "game/play/touch_button.hpp"
#include "tests/support/play_fixture.hpp"

namespace ef {
namespace {

using ControlsTest = test::PlayFixture;

// Nothing stands between or just beyond the heroes on this flat floor, so a walk of a few units to
// the right is not cut short.
const char* kRoom =
    "...............\n"
    ".F.....I....D.E\n"
    "###############\n";

// Pad 0 means SetKey, even for a pad key such as PadY; numbers from 1 go to that gamepad through
// SetPadButton. Let must get the same pad number as Press, or the input stays down.
void Press(Key key, int pad = 0) {
  if (pad > 0)
    Input::SetPadButton(pad, key, true);
  else
    Input::SetKey(key, true);
}
void Let(Key key, int pad = 0) {
  if (pad > 0)
    Input::SetPadButton(pad, key, false);
  else
    Input::SetKey(key, false);
}

TEST_F(ControlsTest, TheSwapKeysAndPadButtonsPassTheControlsOncePerPress) {
  struct Case {
    const char* name;
    Key key;
    int pad;
  } cases[] = {{"Tab", Key::Tab, 0},     {"Right Shift", Key::RightShift, 0},
               {"Space", Key::Space, 0}, {"pad Y", Key::PadY, 0},
               {"pad X", Key::PadX, 0},  {"second pad's Y", Key::PadY, 1}};
  ASSERT_TRUE(Load(kRoom));
  Frames(5);
  for (const auto& c : cases) {
    bool before = InputManager::fire;
    Press(c.key, c.pad);
    Frames(20);
    EXPECT_NE(InputManager::fire, before) << c.name;
    Let(c.key, c.pad);
    Frames(2);
    // The flag has only two values, so a second swap while the key was down would have brought it
    // back to its old one.
    EXPECT_NE(InputManager::fire, before) << c.name << ": held, it swapped once";
  }
  Press(Key::LeftShift);
  Frames(2);
  Let(Key::LeftShift);
  bool before = InputManager::fire;
  Frames(2);
  EXPECT_EQ(InputManager::fire, before) << "Left Shift is no swap";
}

TEST_F(ControlsTest, TogetherModeMovesBothHeroesAtOnceEachOnItsOwnKeysOrGamepad) {
  struct Case {
    const char* name;
    Key fireKey, iceKey;
    int firePad, icePad;  // 0: a key; n: gamepad n (counted from 0)
  } cases[] = {
      {"one keyboard", Key::D, Key::Right, 0, 0},
      {"two gamepads", Key::PadRight, Key::PadRight, 0, 1},
  };
  // Set once, before the loop, so the mode has to outlast the ResetStatics of both cases; in swap
  // mode D would move nobody.
  Controls::SetTogether(true);
  for (const auto& c : cases) {
    ResetStatics();
    ASSERT_TRUE(Load(kRoom, std::string("Together") + c.name));
    Frames(10);
    float fire = X(FireHero()), ice = X(IceHero());
    // Press takes pad 0 as a plain key, so a button on the first gamepad has to be set directly.
    if (c.firePad == 0 && IsPadButton(c.fireKey))
      Input::SetPadButton(0, c.fireKey, true);
    else
      Press(c.fireKey, c.firePad);
    Press(c.iceKey, c.icePad);
    Frames(60);
    // Let would release pad 0 through SetKey only, so the button set directly on the first gamepad
    // is let go here.
    Input::SetPadButton(0, c.fireKey, false);
    Let(c.fireKey, c.firePad);
    Let(c.iceKey, c.icePad);
    Frames(2);
    EXPECT_GT(X(FireHero()), fire + 2) << c.name << ": fire walked";
    EXPECT_GT(X(IceHero()), ice + 2) << c.name << ": ice walked";
  }
  // Each player's controls leave the other hero alone.
  ResetStatics();
  ASSERT_TRUE(Load(kRoom, "TogetherApart"));
  Frames(10);
  float fire = X(FireHero()), ice = X(IceHero());
  // Both inputs belong to ice, one from the keyboard half and one from the second gamepad, so fire
  // must stay within 0.01 of its start while ice walks.
  Input::SetKey(Key::Right, true);
  Input::SetPadButton(1, Key::PadRight, true);
  Frames(30);
  Input::SetKey(Key::Right, false);
  Input::SetPadButton(1, Key::PadRight, false);
  Frames(2);
  EXPECT_NEAR(X(FireHero()), fire, 0.01f) << "the arrows and the second gamepad are ice's";
  EXPECT_GT(X(IceHero()), ice + 1);
  Controls::SetTogether(false);
  ResetStatics();
  ASSERT_TRUE(Load(kRoom, "SwapAgain"));
  Frames(10);
  fire = X(FireHero());
  Hold(Key::D, 30);
  EXPECT_NEAR(X(FireHero()), fire, 0.01f) << "in swap mode D drives nothing";
}

// A chat line being typed in has the keyboard: its letters and arrows move no hero and its
// Escape pauses nothing, while a gamepad still plays.
TEST_F(ControlsTest, WhileTextIsTypedTheKeysDriveNoHeroButAGamepadStillDoes) {
  ResetStatics();
  ASSERT_TRUE(Load(kRoom));
  Frames(10);
  // The checks below measure ice, so they would prove nothing if the keys drove fire at the start.
  ASSERT_FALSE(InputManager::fire) << "the keys drive ice first";
  auto* manager = GameObject::Find("CanvasController")->GetComponent<InputManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->popPause.get(), nullptr);
  Input::CaptureKeys();
  float ice = X(IceHero());
  Hold(Key::Right, 30);
  EXPECT_NEAR(X(IceHero()), ice, 0.01f);
  Hold(Key::Escape, 2);
  EXPECT_FALSE(manager->popPause->activeSelf()) << "Escape ended the typing only";
  Hold(Key::PadRight, 30);
  EXPECT_GT(X(IceHero()), ice + 1) << "the gamepad does not type";
  Input::ReleaseKeys();
  Frames(2);
  // Measured afresh, because the gamepad has already moved ice by more than 1 and the old start
  // would let the next check pass without any walking.
  ice = X(IceHero());
  Hold(Key::Right, 30);
  EXPECT_GT(X(IceHero()), ice + 1) << "the keys are the hero's again";
}

// An open expression wheel holds the gamepad: its d-pad and A move and jump no hero, and
// its B pauses nothing, while the keyboard still plays.
TEST_F(ControlsTest, WhileAWheelHoldsThePadItDrivesNoHeroButTheKeysStillDo) {
  ResetStatics();
  ASSERT_TRUE(Load(kRoom));
  Frames(10);
  ASSERT_FALSE(InputManager::fire) << "the controls drive ice first";
  auto* manager = GameObject::Find("CanvasController")->GetComponent<InputManager>();
  ASSERT_NE(manager, nullptr);
  Input::CapturePads();
  // Both coordinates are kept, since the d-pad would show as a change in x and A as a change in
  // height.
  float ice = X(IceHero()), height = IceHero()->transform().Position().y;
  Hold(Key::PadRight, 30);
  Hold(Key::PadA, 10);
  EXPECT_NEAR(X(IceHero()), ice, 0.01f);
  EXPECT_NEAR(IceHero()->transform().Position().y, height, 0.01f) << "A jumped";
  Hold(Key::PadB, 2);
  EXPECT_FALSE(manager->popPause->activeSelf()) << "B belongs to the wheel";
  Hold(Key::Right, 30);
  EXPECT_GT(X(IceHero()), ice + 1) << "the keys still play";
  Input::ReleasePads();
  Frames(2);
  // The keyboard walk has moved ice, so the pad's walk needs a new starting point.
  ice = X(IceHero());
  Hold(Key::PadRight, 30);
  EXPECT_GT(X(IceHero()), ice + 1) << "the pad is the hero's again";
}

TEST_F(ControlsTest, AReboundKeyPlaysAndSurvivesARestartAndClashesAreRefused) {
  struct Case {
    const char* name;
    Action action;
    Key key;
    const char* refusal;  // "" when the key is taken
  } cases[] = {
      {"jump on the swap key", Action::Jump, Key::Tab, "Tab is already Swap"},
      {"a pad button on the jump of another", Action::Swap, Key::PadA, "PadA is already Jump"},
      {"the back key", Action::Left, Key::Escape, "Escape is kept for pause, back and confirm"},
      {"a pad for a together key", Action::FireJump, Key::PadB, "PadB is kept for pause, back and confirm"},
      {"fire's jump on the ice's arrow", Action::FireJump, Key::Up, "Up is already IceJump"},
      {"the swap mode's arrows are free in together mode", Action::FireLeft, Key::J, ""},
      {"jump on J", Action::Jump, Key::J, ""},
  };
  // The cases run in order on the same bindings, and a refusal names the action that holds the
  // key. Clashes count within one mode: Up is refused to FireJump because of IceJump, although
  // Jump has Up as well, and J goes first to FireLeft in together mode and then to Jump in swap
  // mode.
  for (const auto& c : cases) EXPECT_EQ(Controls::Rebind(c.action, c.key), c.refusal) << c.name;
  EXPECT_EQ(Settings::GetString("Keys.Jump"), "J") << "saved in the settings store";

  ResetStatics();  // a new start of the game: the bindings come from the store
  ASSERT_TRUE(Load(kRoom));
  Frames(30);
  auto* body = IceHero()->GetComponent<Rigidbody2D>();
  // The old key is tried first and the hero given 30 frames to settle, so the upward speed
  // measured later can only come from J.
  Input::SetKey(Key::Up, true);
  Frames(2);
  Input::SetKey(Key::Up, false);
  EXPECT_LT(body->velocity.y, 1.f) << "Up jumps no more";
  Frames(30);
  Input::SetKey(Key::J, true);
  Frames(2);
  Input::SetKey(Key::J, false);
  EXPECT_GT(body->velocity.y, 5.f) << "J jumps";

  Settings::SetString("Keys.Jump", "NoSuchKey");
  // J was the working binding until now, so this also shows that loading goes back to the default
  // instead of keeping the last good key.
  Controls::Load();
  EXPECT_EQ(Controls::KeysText(Action::Jump), "Up") << "an unreadable saved binding leaves the default";
}

TEST_F(ControlsTest, APointerPassingOverAWalkingButtonPressesNothing) {
  InstallUi(engine);
  ASSERT_TRUE(Load(kRoom));
  Frames(5);
  auto* left = GameObject::Find("CanvasController/ButtonA")->GetComponent<touchButton>();
  auto* rect = left->gameObject()->GetComponent<RectTransform>();
  ScreenRect r = rect->ScreenRectangle();
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  struct Case {
    const char* name;
    bool held;
    bool pressed;
  } cases[] = {{"hover", false, false}, {"a finger sliding on", true, true}};
  for (const auto& c : cases) {
    // The pointer starts 400 to the right of the centre, off the button, so it enters by moving
    // and not by a press made on the button itself.
    Input::SetPointer({centre.x + 400, centre.y}, c.held);
    Frames(2);
    // The hover passes no button state with the move, while the finger arrives still held down;
    // only the second may press.
    Input::SetPointer(centre, c.held ? std::optional<bool>(true) : std::nullopt);
    Frames(2);
    EXPECT_EQ(left->pressedDown, c.pressed) << c.name;
    Input::SetPointer({centre.x + 400, centre.y}, false);
    Frames(2);
    EXPECT_FALSE(left->pressedDown) << c.name << ": leaving lets go";
  }
}

TEST_F(ControlsTest, TheOnScreenButtonsShowAsTheSettingSays) {
  struct Case {
    const char* setting;
    bool beforePointer, afterPointer;
  } cases[] = {{"auto", false, true}, {"always", true, true}, {"never", false, false}};
  for (const auto& c : cases) {
    ResetStatics();
    Input::Reset();
    // The setting is written before the level loads, and the input is reset first so that the
    // pointer use of the previous case does not count as a touch in this one.
    Settings::SetString("TouchControls", c.setting);
    ASSERT_TRUE(Load(kRoom, std::string("Touch") + c.setting));
    auto* image = GameObject::Find("CanvasController/ButtonA")->GetComponent<Graphic>();
    Input::SetKey(Key::Right, true);
    Frames(3);
    Input::SetKey(Key::Right, false);
    // The button object exists under all three settings, so its alpha tells shown from hidden.
    // With auto, playing by keys leaves it at 0 and the touch below brings it up.
    EXPECT_EQ(image->color.a > 0, c.beforePointer) << c.setting << ", played with keys";
    Input::SetPointer({640, 100}, true);
    Frames(2);
    Input::SetPointer({640, 100}, false);
    Frames(2);
    EXPECT_EQ(image->color.a > 0, c.afterPointer) << c.setting << ", after a touch";
    // With never, the button is also closed to raycasts, so an invisible button cannot catch a
    // pointer.
    EXPECT_EQ(image->raycastTarget, std::string(c.setting) != "never") << c.setting;
  }
}

}  // namespace
}  // namespace ef
