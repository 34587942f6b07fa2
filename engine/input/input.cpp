/*
 * Holds the keyboard, pointer and gamepad state of the current engine and answers the game's
 * questions about it. The feeding calls compare a new key or button state with the held one and
 * record an edge when it changes; NewFrame wipes the edges but leaves held keys, the pointer
 * position and the stick alone. It therefore has to run before a frame's input is fed, or that
 * frame's edges are lost. GetKey, GetKeyDown and GetKeyUp also see the gamepad buttons standing in
 * for a key.
 */
#include "engine/input/input.hpp"

#include <array>
#include <cmath>

#include "engine/core/per_engine.hpp"
#include "engine/core/statics.hpp"

namespace ef {
namespace {

constexpr int kKeys = static_cast<int>(Key::Count);

// Indexed by Key, so the order must follow the enum. A name left out would shift the later ones
// and leave a null pointer at the end, which KeyFromName would compare with.
const std::array<const char*, kKeys> kNames = {
    "Left", "Right", "Up",   "Down", "Space",    "Return",  "Escape",    "Backspace",  "Tab",     "A",
    "B",    "C",     "D",    "E",    "F",        "G",       "H",         "I",          "J",       "K",
    "L",    "M",     "N",    "O",    "P",        "Q",       "R",         "S",          "T",       "U",
    "V",    "W",     "X",    "Y",    "Z",        "0",       "1",         "2",          "3",       "4",
    "5",    "6",     "7",    "8",    "9",        "F11",     "LeftShift", "RightShift", "PageUp",  "PageDown",
    "PadA", "PadB",  "PadX", "PadY", "PadStart", "PadBack", "PadUp",     "PadDown",    "PadLeft", "PadRight"};

// The gamepad buttons that also press a key the game reads.
struct StandIn {
  Key key, pad;
};
constexpr StandIn kStandIns[] = {{Key::Left, Key::PadLeft},   {Key::Right, Key::PadRight},
                                 {Key::Down, Key::PadDown},   {Key::Up, Key::PadUp},
                                 {Key::Up, Key::PadA},        {Key::Escape, Key::PadB},
                                 {Key::Escape, Key::PadBack}, {Key::Return, Key::PadStart}};

struct State {
  // The Pad entries hold what any gamepad does; `pads` what each one does.
  std::array<bool, kKeys> held{}, down{}, up{};
  // Kept per pad so that one pad letting go of a button does not release it while another still
  // holds it.
  std::array<std::array<bool, kKeys>, kMaxGamepads> padHeld{}, padDown{};
  InputDevice last = InputDevice::None;
  Vec2 pointer, pointerAtFrameStart;
  Vec2 stick;
  std::string typed;
  bool pointerHeld = false, pointerDown = false, pointerUp = false;
  float scroll = 0;
  // A count, so that captures can overlap: one ending does not free the keys while another is
  // still open.
  int captures = 0;  // text fields being typed in, key choosers waiting
  bool releasedThisFrame = false;
  int padCaptures = 0;
  bool padsReleasedThisFrame = false;
};

// Each engine has its own keyboard, pointer and pad.
State& S() {
  static PerEngine<State> state;
  return state;
}

int Index(Key k) { return static_cast<int>(k); }

template <typename F>
bool KeyOrStandIn(Key key, F&& test) {
  if (test(Index(key))) return true;
  for (const auto& s : kStandIns)
    if (s.key == key && test(Index(s.pad))) return true;
  return false;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (int i = 0; i < kKeys; ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* KeyName(Key key) { return kNames[Index(key)]; }

// Relies on the Pad keys being the last block of the enum, right before Count.
bool IsPadButton(Key key) { return key >= Key::PadA && key < Key::Count; }

bool Input::GetKey(Key key) {
  return KeyOrStandIn(key, [](int i) { return S().held[i]; });
}
bool Input::GetKeyDown(Key key) {
  return KeyOrStandIn(key, [](int i) { return S().down[i]; });
}
// Up went up when the last thing holding it let go.
bool Input::GetKeyUp(Key key) {
  return !GetKey(key) && KeyOrStandIn(key, [](int i) { return S().up[i]; });
}
bool Input::GetKeyDownExact(Key key) { return S().down[Index(key)]; }
bool Input::GetKeyExact(Key key) { return S().held[Index(key)]; }

bool Input::GetPadButton(int pad, Key button) {
  return pad >= 0 && pad < kMaxGamepads && S().padHeld[pad][Index(button)];
}
bool Input::GetPadButtonDown(int pad, Key button) {
  return pad >= 0 && pad < kMaxGamepads && S().padDown[pad][Index(button)];
}

std::optional<Key> Input::KeyWentDown() {
  for (int i = 0; i < kKeys; ++i)
    if (S().down[i]) return static_cast<Key>(i);
  return std::nullopt;
}

InputDevice Input::LastDevice() { return S().last; }

void Input::ConsumeKeyDown(Key key) {
  auto consume = [](Key k) {
    S().down[Index(k)] = false;
    if (IsPadButton(k))
      for (auto& p : S().padDown) p[Index(k)] = false;
  };
  consume(key);
  for (const auto& s : kStandIns)
    if (s.key == key) consume(s.pad);
}

Vec2 Input::PointerPosition() { return S().pointer; }
bool Input::PointerHeld() { return S().pointerHeld; }
bool Input::PointerDown() { return S().pointerDown; }
bool Input::PointerUp() { return S().pointerUp; }
float Input::ScrollDelta() { return S().scroll; }
Vec2 Input::PointerDelta() { return S().pointer - S().pointerAtFrameStart; }
const std::string& Input::TypedText() { return S().typed; }

float Input::GetAxis(std::string_view name) {
  // Keys give full deflection; the stick wins when it is pushed further.
  auto keys = [](Key minus1, Key minus2, Key plus1, Key plus2) {
    // Opposite keys cancel: Left and Right together give 1 - 1 = 0, and then a stick at 0.3
    // decides. At equal size the keys win.
    return (GetKey(plus1) || GetKey(plus2) ? 1.f : 0.f) - (GetKey(minus1) || GetKey(minus2) ? 1.f : 0.f);
  };
  auto combine = [](float keys, float stick) { return std::fabs(stick) > std::fabs(keys) ? stick : keys; };
  if (name == "Horizontal") return combine(keys(Key::Left, Key::A, Key::Right, Key::D), S().stick.x);
  if (name == "Vertical") return combine(keys(Key::Down, Key::S, Key::Up, Key::W), S().stick.y);
  if (name == "Mouse X") return PointerDelta().x * 0.1f;
  // Pointer y grows downwards, so 20 pixels down reads as -2.
  if (name == "Mouse Y") return -PointerDelta().y * 0.1f;
  return 0;
}

void Input::SetKey(Key key, bool down) {
  if (IsPadButton(key)) return SetPadButton(0, key, down);
  auto& s = S();
  int i = Index(key);
  // A repeated down for a held key adds no edge. Press and release within one frame leave both
  // edges set though held ends up false, so a quick tap is not missed.
  if (down && !s.held[i]) {
    s.down[i] = true;
    s.last = InputDevice::Keyboard;
  }
  if (!down && s.held[i]) s.up[i] = true;
  s.held[i] = down;
}

void Input::SetPadButton(int pad, Key button, bool down) {
  auto& s = S();
  if (pad < 0 || pad >= kMaxGamepads || !IsPadButton(button)) return;
  int i = Index(button);
  if (down && !s.padHeld[pad][i]) {
    s.padDown[pad][i] = s.down[i] = true;
    s.last = InputDevice::Gamepad;
  }
  s.padHeld[pad][i] = down;
  bool any = false;
  // The shared entry is held while some pad holds the button. If pads 0 and 1 hold A and pad 0
  // lets go, pad 1 keeps it true and no up edge is set.
  for (const auto& p : s.padHeld) any |= p[i];
  if (!any && s.held[i]) s.up[i] = true;
  s.held[i] = any;
}

// Goes through SetPadButton so that held buttons get their up edge and other pads' holds still
// count.
void Input::ReleasePad(int pad) {
  for (int i = Index(Key::PadA); i < kKeys; ++i) SetPadButton(pad, static_cast<Key>(i), false);
}

void Input::SetPointer(Vec2 position, std::optional<bool> down) {
  auto& s = S();
  // A pointer reported at the same place does not count as touched, so it does not take over from
  // the keyboard or pad.
  if (position != s.pointer) s.last = InputDevice::Pointer;
  s.pointer = position;
  if (!down) return;
  if (*down && !s.pointerHeld) {
    s.pointerDown = true;
    s.last = InputDevice::Pointer;
  }
  if (!*down && s.pointerHeld) s.pointerUp = true;
  s.pointerHeld = *down;
}

void Input::AddScroll(float delta) { S().scroll += delta; }
void Input::AddText(std::string_view utf8) { S().typed += utf8; }

bool Input::KeysCaptured() { return S().captures > 0 || S().releasedThisFrame; }
void Input::CaptureKeys() { ++S().captures; }
void Input::ReleaseKeys() {
  auto& s = S();
  if (s.captures > 0) --s.captures;
  s.releasedThisFrame = true;
}

bool Input::PadsCaptured() { return S().padCaptures > 0 || S().padsReleasedThisFrame; }
void Input::CapturePads() { ++S().padCaptures; }
void Input::ReleasePads() {
  auto& s = S();
  if (s.padCaptures > 0) --s.padCaptures;
  s.padsReleasedThisFrame = true;
}
void Input::SetGamepadStick(Vec2 stick) { S().stick = stick; }

void Input::NewFrame() {
  auto& s = S();
  s.down.fill(false);
  s.up.fill(false);
  for (auto& p : s.padDown) p.fill(false);
  s.pointerDown = s.pointerUp = false;
  s.scroll = 0;
  s.typed.clear();
  s.releasedThisFrame = s.padsReleasedThisFrame = false;
  // PointerDelta measures from here, so several moves in one frame add up.
  s.pointerAtFrameStart = s.pointer;
}

void Input::Reset() { S() = State{}; }

EF_STATIC_RESET(Input) { Input::Reset(); }

}  // namespace ef
