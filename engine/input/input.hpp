#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace ef {

enum class Key {
  Left,
  Right,
  Up,
  Down,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F11,
  LeftShift,
  RightShift,
  PageUp,
  PageDown,
  // Gamepad buttons. The pad also stands in for the keys the game reads: its d-pad and
  // stick for the arrow keys, A for Up (jump), B and Back for Escape, Start for Return.
  PadA,
  PadB,
  PadX,
  PadY,
  PadStart,
  PadBack,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  Count
};

// "Left", "Space", "A", "F11"... as written in input scripts.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);
bool IsPadButton(Key key);

// Up to this many gamepads play at once; the Pad keys read any of them.
constexpr int kMaxGamepads = 4;

// What the player touched last: menus and the on-screen controls follow it.
enum class InputDevice { None, Keyboard, Pointer, Gamepad };

// Keyboard and pointer state for the current frame. The platform layer (SDL
// events or an input script) feeds it; the game reads it.
class Input {
 public:
  // A key, or a gamepad button that stands in for it.
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  // went down this frame
  static bool GetKeyUp(Key key);    // went up this frame
  // The key itself only, without the gamepad buttons that stand in for it: menus move
  // their focus with the arrows and the d-pad, not with the pad's A (which is also Up).
  static bool GetKeyDownExact(Key key);
  static bool GetKeyExact(Key key);
  // One gamepad's button (pad 0 is the first one plugged in).
  static bool GetPadButton(int pad, Key button);
  static bool GetPadButtonDown(int pad, Key button);
  // The key or gamepad button that went down this frame, if any (the first in key order).
  static std::optional<Key> KeyWentDown();
  static InputDevice LastDevice();
  // The Android-style back key: Escape, or the gamepad's B or Back.
  static bool BackPressed() { return GetKeyDown(Key::Escape); }
  // Confirm: Return, or the gamepad's A or Start.
  static bool SubmitPressed() { return GetKeyDown(Key::Return) || GetKeyDown(Key::PadA); }
  // Forgets that a key (and what stands in for it) went down this frame, so a later
  // reader in the same frame does not act on a press already taken.
  static void ConsumeKeyDown(Key key);

  static Vec2 PointerPosition();  // screen pixels, y down
  static bool PointerHeld();
  static bool PointerDown();
  static bool PointerUp();
  static float ScrollDelta();
  // How far the pointer moved since the frame began, in screen pixels (y down).
  static Vec2 PointerDelta();

  // "Horizontal" and "Vertical" (arrow keys, A/D and W/S, gamepad stick: -1..1) and
  // "Mouse X" and "Mouse Y" (pointer movement this frame, 0.1 per pixel, y up). Unknown
  // names read 0.
  static float GetAxis(std::string_view name);
  // UTF-8 text typed this frame (SDL text input or an input script).
  static const std::string& TypedText();
  // While a text field is typed in, or a screen waits for the key to bind, the keys are
  // that one's: the menus' focus and the game's own readers of keys (a hero's controls,
  // the pause key, shortcuts) leave them alone. It stays true to the end of the frame in
  // which the capture ended, so the Return or Escape that ended an edit, or the key just
  // chosen, is not also a move, a jump or a pause. Gamepads still drive heroes.
  static bool KeysCaptured();
  static void CaptureKeys();
  static void ReleaseKeys();
  // The same for the gamepads: while an in-game wheel or menu takes the pad (its d-pad
  // moving a highlight, A picking), heroes leave the pad alone, also in the frame the
  // capture ended. Menus still read it.
  static bool PadsCaptured();
  static void CapturePads();
  static void ReleasePads();

  // Feeding. A Pad key set as a key is the first gamepad's button.
  static void SetKey(Key key, bool down);
  static void SetPadButton(int pad, Key button, bool down);
  // Lets go of everything a gamepad held (it was unplugged).
  static void ReleasePad(int pad);
  static void SetPointer(Vec2 position, std::optional<bool> down = std::nullopt);
  static void AddScroll(float delta);
  static void AddText(std::string_view utf8);
  // The gamepad's left stick, each axis -1..1 with y up.
  static void SetGamepadStick(Vec2 stick);
  // Clears the this-frame edges; called once at the start of every frame.
  static void NewFrame();
  static void Reset();
};

}  // namespace ef
