/*
 * Feeds hand-made SDL events to SdlInputFeed and reads the result back through Input, with no
 * window or device needed. The helpers build an event with just the fields a test needs, and the
 * rest stays zero. Input::NewFrame marks where a frame begins: it ends the "went down" state,
 * pointer movement and typed text, while held keys stay held. Input keeps its state between tests,
 * so the fixture resets it.
 */
#include "engine/input/sdl_input_feed.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace ef {
namespace {

SDL_Event KeyEvent(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event ControllerButton(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  return e;
}

// The value runs over a signed 16-bit range, and SDL reports a stick pushed up as negative.
SDL_Event Stick(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

class SdlInputFeedTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  SdlInputFeed feed;
};

TEST_F(SdlInputFeedTest, KeysAndControllerButtonsBecomeGameKeys) {
  struct Case {
    const char* name;
    SDL_Event down, up;
    Key key;
  } cases[] = {
      {"arrow", KeyEvent(SDL_SCANCODE_LEFT, true), KeyEvent(SDL_SCANCODE_LEFT, false), Key::Left},
      {"letter", KeyEvent(SDL_SCANCODE_W, true), KeyEvent(SDL_SCANCODE_W, false), Key::W},
      {"digit", KeyEvent(SDL_SCANCODE_0, true), KeyEvent(SDL_SCANCODE_0, false), Key::Num0},
      {"pad A jumps", ControllerButton(SDL_CONTROLLER_BUTTON_A, true),
       ControllerButton(SDL_CONTROLLER_BUTTON_A, false), Key::Up},
      {"pad B is back", ControllerButton(SDL_CONTROLLER_BUTTON_B, true),
       ControllerButton(SDL_CONTROLLER_BUTTON_B, false), Key::Escape},
  };
  for (const auto& c : cases) {
    Input::NewFrame();
    feed.Handle(c.down);
    EXPECT_TRUE(Input::GetKeyDown(c.key)) << c.name;
    // A new frame with no event: the key must still count as held, though it went down a frame
    // ago.
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKey(c.key)) << c.name;
    feed.Handle(c.up);
    EXPECT_TRUE(Input::GetKeyUp(c.key)) << c.name;
    EXPECT_FALSE(Input::GetKey(c.key)) << c.name;
  }
}

TEST_F(SdlInputFeedTest, AxesFollowKeysAndStick) {
  Input::NewFrame();
  feed.Handle(KeyEvent(SDL_SCANCODE_RIGHT, true));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
  feed.Handle(KeyEvent(SDL_SCANCODE_A, true));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);  // left and right cancel
  feed.Handle(KeyEvent(SDL_SCANCODE_RIGHT, false));
  feed.Handle(KeyEvent(SDL_SCANCODE_A, false));
  // Full travel upwards. The sign is turned round, because Vertical is positive going up.
  feed.Handle(Stick(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed up
  EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-4);
  EXPECT_TRUE(Input::GetKey(Key::Up));                  // a stick pushed far holds the arrow key
  // 2000 of 32767 is about 6 percent of the travel. The axis has to read exactly 0 here, and the
  // arrow key held by the stick has to be released with it.
  feed.Handle(Stick(SDL_CONTROLLER_AXIS_LEFTY, 2000));  // inside the dead zone
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  EXPECT_FALSE(Input::GetKey(Key::Up));
  EXPECT_EQ(Input::GetAxis("No such axis"), 0.f);
}

TEST_F(SdlInputFeedTest, PointerDeltaAndTypedText) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 50;
  // Sets the starting point at (100, 50). The new frame after it drops this first movement, so the
  // deltas below are measured from here.
  feed.Handle(move);
  Input::NewFrame();
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 130;
  press.button.y = 40;
  // A press carries its own position and moves the pointer without a motion event. From (100, 50)
  // to (130, 40) is 30 right and 10 up, and at 0.1 per pixel that gives 3 and 1; y is turned round
  // because window coordinates grow downwards.
  feed.Handle(press);
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_EQ(Input::PointerPosition(), (Vec2{130, 40}));
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.f, 1e-5);  // 30 pixels right
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), 1.f, 1e-5);  // 10 pixels up
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  // SDL delivers text as UTF-8, so these two characters take 2 and 3 bytes and must come back
  // whole.
  std::strcpy(typed.text.text, "ş火");
  feed.Handle(typed);
  EXPECT_EQ(Input::TypedText(), "ş火");
  Input::NewFrame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
  EXPECT_EQ(Input::TypedText(), "");
}

}  // namespace
}  // namespace ef

namespace ef {
namespace {

// Adds the id of the gamepad, which ControllerButton leaves at 0. Unnamed namespaces in one source
// file are the same namespace, so that helper and the fixture can be used here.
SDL_Event PadButton(SDL_JoystickID pad, Uint8 button, bool down) {
  SDL_Event e = ControllerButton(button, down);
  e.cbutton.which = pad;
  return e;
}

// Each gamepad plays as its own pad number, in the order they are first heard from; one
// unplugged lets go of what it held and gives its number to the next.
TEST_F(SdlInputFeedTest, GamepadsAreNumberedApartAndAnUnpluggedOneLetsGo) {
  Input::NewFrame();
  // SDL's ids are neither small nor consecutive: 7 is heard first and becomes pad 0, then 9
  // becomes pad 1.
  feed.Handle(PadButton(7, SDL_CONTROLLER_BUTTON_A, true));
  feed.Handle(PadButton(9, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
  EXPECT_EQ(feed.PadOf(7), 0);
  EXPECT_EQ(feed.PadOf(9), 1);
  EXPECT_TRUE(Input::GetPadButton(0, Key::PadA));
  EXPECT_FALSE(Input::GetPadButton(1, Key::PadA));
  EXPECT_TRUE(Input::GetPadButton(1, Key::PadRight));
  EXPECT_TRUE(Input::GetKey(Key::Right)) << "any gamepad's d-pad stands in for the arrows";
  EXPECT_EQ(Input::LastDevice(), InputDevice::Gamepad);

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // For a removal SDL puts the same id here that the button events carry. No button-up event is
  // sent in this test, so the feed has to release Right by itself.
  removed.cdevice.which = 9;
  feed.Handle(removed);
  EXPECT_FALSE(Input::GetPadButton(1, Key::PadRight));
  EXPECT_FALSE(Input::GetKey(Key::Right));
  EXPECT_TRUE(Input::GetPadButton(0, Key::PadA)) << "the other one plays on";
  // Number 1 is free again, so id 11 takes it rather than becoming pad 2.
  feed.Handle(PadButton(11, SDL_CONTROLLER_BUTTON_Y, true));
  EXPECT_EQ(feed.PadOf(11), 1);
}

}  // namespace
}  // namespace ef
