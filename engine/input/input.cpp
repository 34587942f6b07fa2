#include "engine/input/input.hpp"

#include <array>
#include <cmath>

#include "engine/core/per_engine.hpp"
#include "engine/core/statics.hpp"

namespace ef {
namespace {

constexpr int kKeys = static_cast<int>(Key::Count);

const std::array<const char*, kKeys> kNames = {
    "Left", "Right", "Up",       "Down",    "Space", "Return",  "Escape",    "Backspace",  "Tab",  "A",
    "B",    "C",     "D",        "E",       "F",     "G",       "H",         "I",          "J",    "K",
    "L",    "M",     "N",        "O",       "P",     "Q",       "R",         "S",          "T",    "U",
    "V",    "W",     "X",        "Y",       "Z",     "0",       "1",         "2",          "3",    "4",
    "5",    "6",     "7",        "8",       "9",     "F11",     "LeftShift", "RightShift", "PadA", "PadB",
    "PadX", "PadY",  "PadStart", "PadBack", "PadUp", "PadDown", "PadLeft",   "PadRight"};

// The gamepad buttons that also press a key the game reads.
struct StandIn {
  Key key, pad;
};
constexpr StandIn kStandIns[] = {{Key::Left, Key::PadLeft},   {Key::Right, Key::PadRight},
                                 {Key::Down, Key::PadDown},   {Key::Up, Key::PadUp},
                                 {Key::Up, Key::PadA},        {Key::Escape, Key::PadB},
                                 {Key::Escape, Key::PadBack}, {Key::Return, Key::PadStart}};

struct State {
  std::array<bool, kKeys> held{}, down{}, up{};
  Vec2 pointer, pointerAtFrameStart;
  Vec2 stick;
  std::string typed;
  bool pointerHeld = false, pointerDown = false, pointerUp = false;
  float scroll = 0;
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

void Input::ConsumeKeyDown(Key key) {
  S().down[Index(key)] = false;
  for (const auto& s : kStandIns)
    if (s.key == key) S().down[Index(s.pad)] = false;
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
    return (GetKey(plus1) || GetKey(plus2) ? 1.f : 0.f) - (GetKey(minus1) || GetKey(minus2) ? 1.f : 0.f);
  };
  auto combine = [](float keys, float stick) { return std::fabs(stick) > std::fabs(keys) ? stick : keys; };
  if (name == "Horizontal") return combine(keys(Key::Left, Key::A, Key::Right, Key::D), S().stick.x);
  if (name == "Vertical") return combine(keys(Key::Down, Key::S, Key::Up, Key::W), S().stick.y);
  if (name == "Mouse X") return PointerDelta().x * 0.1f;
  if (name == "Mouse Y") return -PointerDelta().y * 0.1f;
  return 0;
}

void Input::SetKey(Key key, bool down) {
  auto& s = S();
  int i = Index(key);
  if (down && !s.held[i]) s.down[i] = true;
  if (!down && s.held[i]) s.up[i] = true;
  s.held[i] = down;
}

void Input::SetPointer(Vec2 position, std::optional<bool> down) {
  auto& s = S();
  s.pointer = position;
  if (!down) return;
  if (*down && !s.pointerHeld) s.pointerDown = true;
  if (!*down && s.pointerHeld) s.pointerUp = true;
  s.pointerHeld = *down;
}

void Input::AddScroll(float delta) { S().scroll += delta; }
void Input::AddText(std::string_view utf8) { S().typed += utf8; }
void Input::SetGamepadStick(Vec2 stick) { S().stick = stick; }

void Input::NewFrame() {
  auto& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.pointerDown = s.pointerUp = false;
  s.scroll = 0;
  s.typed.clear();
  s.pointerAtFrameStart = s.pointer;
}

void Input::Reset() { S() = State{}; }

EF_STATIC_RESET(Input) { Input::Reset(); }

}  // namespace ef
