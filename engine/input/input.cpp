#include "engine/input/input.hpp"

#include <array>

#include "engine/core/statics.hpp"

namespace ef {
namespace {

constexpr int kKeys = static_cast<int>(Key::Count);

const std::array<const char*, kKeys> kNames = {
    "Left", "Right", "Up", "Down", "Space", "Return", "Escape", "Backspace", "Tab",       "A", "B", "C", "D",
    "E",    "F",     "G",  "H",    "I",     "J",      "K",      "L",         "M",         "N", "O", "P", "Q",
    "R",    "S",     "T",  "U",    "V",     "W",      "X",      "Y",         "Z",         "0", "1", "2", "3",
    "4",    "5",     "6",  "7",    "8",     "9",      "F11",    "LeftShift", "RightShift"};

struct State {
  std::array<bool, kKeys> held{}, down{}, up{};
  Vec2 pointer;
  bool pointerHeld = false, pointerDown = false, pointerUp = false;
  float scroll = 0;
};

State& S() {
  static State state;
  return state;
}

int Index(Key k) { return static_cast<int>(k); }

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (int i = 0; i < kKeys; ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

const char* KeyName(Key key) { return kNames[Index(key)]; }

bool Input::GetKey(Key key) { return S().held[Index(key)]; }
bool Input::GetKeyDown(Key key) { return S().down[Index(key)]; }
bool Input::GetKeyUp(Key key) { return S().up[Index(key)]; }
Vec2 Input::PointerPosition() { return S().pointer; }
bool Input::PointerHeld() { return S().pointerHeld; }
bool Input::PointerDown() { return S().pointerDown; }
bool Input::PointerUp() { return S().pointerUp; }
float Input::ScrollDelta() { return S().scroll; }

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

void Input::NewFrame() {
  auto& s = S();
  s.down.fill(false);
  s.up.fill(false);
  s.pointerDown = s.pointerUp = false;
  s.scroll = 0;
}

void Input::Reset() { S() = State{}; }

EF_STATIC_RESET { Input::Reset(); }

}  // namespace ef
