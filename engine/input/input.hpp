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
  Count
};

// "Left", "Space", "A", "F11"... as written in input scripts.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

// Keyboard and pointer state for the current frame. The platform layer (SDL
// events or an input script) feeds it; the game reads it.
class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);  // went down this frame
  static bool GetKeyUp(Key key);    // went up this frame
  // The Android-style back key is Escape on the desktop.
  static bool BackPressed() { return GetKeyDown(Key::Escape); }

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

  // Feeding.
  static void SetKey(Key key, bool down);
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
