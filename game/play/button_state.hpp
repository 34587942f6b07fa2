#pragma once

namespace ef {

// The state of an on-screen button in the current frame.
enum class ButtonState { None = 0, PressedDown = 1, Released = 2, Held = 3 };

}  // namespace ef
