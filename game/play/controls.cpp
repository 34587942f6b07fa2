/*
 * Holds the key and gamepad bindings of each action in one table that starts out as the defaults.
 * Load replaces the table from the settings store, and Rebind and ResetAll change it and write it
 * back, so the table and the store stay in step. The Held and Down queries look an action up
 * through Get and ask Input about its keys one by one, which makes a new binding count from the
 * next query.
 */
#include "game/play/controls.hpp"

#include <algorithm>
#include <array>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/statics.hpp"
#include "engine/storage/settings_store.hpp"

namespace ef {
namespace {

// The order must match Action, because Index picks the entry. The names also form the settings
// keys, such as "Keys.Jump", so renaming one orphans the bindings players have saved under it.
constexpr const char* kNames[kActions] = {"Left",      "Right",    "Jump",    "Swap",     "FireLeft",
                                          "FireRight", "FireJump", "IceLeft", "IceRight", "IceJump"};

// Escape and Return, and the pad buttons that stand in for them, pause, go back and
// confirm in every screen.
constexpr Key kKept[] = {Key::Escape, Key::Return, Key::PadB, Key::PadBack, Key::PadStart};

int Index(Action a) { return static_cast<int>(a); }

using Table = std::array<Binding, kActions>;

// IceLeft, IceRight and IceJump reuse the arrow keys of Left, Right and Jump; PlayedTogether
// allows that, as the two groups belong to different modes.
Table Defaults() {
  Table t;
  t[Index(Action::Left)] = {{Key::Left}, {Key::PadLeft}};
  t[Index(Action::Right)] = {{Key::Right}, {Key::PadRight}};
  t[Index(Action::Jump)] = {{Key::Up}, {Key::PadA}};
  // Space and the pad's X swap as well: nothing else uses them.
  t[Index(Action::Swap)] = {{Key::Tab, Key::RightShift, Key::Space}, {Key::PadY, Key::PadX}};
  t[Index(Action::FireLeft)] = {{Key::A}, {}};
  t[Index(Action::FireRight)] = {{Key::D}, {}};
  t[Index(Action::FireJump)] = {{Key::W}, {}};
  t[Index(Action::IceLeft)] = {{Key::Left}, {}};
  t[Index(Action::IceRight)] = {{Key::Right}, {}};
  t[Index(Action::IceJump)] = {{Key::Up}, {}};
  return t;
}

// The table is created on the first call, so it holds the defaults even when a query comes before
// Load.
Table& Bindings() {
  static PerEngine<Table> table{Defaults()};
  return table.Value();
}

// Relies on the enum order: Left to Swap are 0 to 3, and the together mode's own actions start at
// FireLeft, 4.
bool SwapModeAction(Action a) { return Index(a) <= Index(Action::Swap); }

// Two actions clash when both can be played in the same mode; the swap is in both.
bool PlayedTogether(Action a, Action b) {
  // Left and IceLeft give true and false, so they may share a key; FireLeft and IceLeft give false
  // twice, so they may not.
  return a == Action::Swap || b == Action::Swap || SwapModeAction(a) == SwapModeAction(b);
}

// Writes the form that Split reads back, so a key name must not contain a space.
std::string Join(const std::vector<Key>& keys) {
  std::string text;
  for (Key k : keys) text += (text.empty() ? "" : " ") + std::string(KeyName(k));
  return text;
}

// One unknown name, or one key of the wrong device, rejects the whole list. On false, out may hold
// the words read so far, so use it only on true.
bool Split(const std::string& text, bool pads, std::vector<Key>& out) {
  std::istringstream words(text);
  out.clear();
  for (std::string w; words >> w;) {
    auto k = KeyFromName(w);
    if (!k || IsPadButton(*k) != pads) return false;
    out.push_back(*k);
  }
  return !out.empty();
}

std::string Shown(const std::vector<Key>& keys) {
  std::string text;
  for (Key k : keys) text += (text.empty() ? "" : " / ") + std::string(KeyName(k));
  return text.empty() ? "-" : text;
}

void Save(Action a) {
  const Binding& b = Bindings()[Index(a)];
  Settings::SetString(std::string("Keys.") + kNames[Index(a)], Join(b.keys));
  // Actions without pad buttons get no "Pad." entry; Split would refuse their empty list at the
  // next Load.
  if (Controls::HasPad(a)) Settings::SetString(std::string("Pad.") + kNames[Index(a)], Join(b.pads));
  Settings::Save();
}

}  // namespace

const char* Controls::Name(Action action) { return kNames[Index(action)]; }
bool Controls::HasPad(Action action) { return SwapModeAction(action); }
const Binding& Controls::Get(Action action) { return Bindings()[Index(action)]; }
Binding Controls::Default(Action action) { return Defaults()[Index(action)]; }

void Controls::Load() {
  // Starting from the defaults, not the live table, sends an action with no saved entry back to
  // its default.
  Table t = Defaults();
  for (int i = 0; i < kActions; ++i) {
    for (bool pads : {false, true}) {
      std::string key = std::string(pads ? "Pad." : "Keys.") + kNames[i];
      if (!Settings::HasKey(key)) continue;
      std::string text = Settings::GetString(key);
      std::vector<Key> keys;
      if (Split(text, pads, keys))
        (pads ? t[i].pads : t[i].keys) = keys;
      else
        LogError("settings: {} = \"{}\" is not a list of {}; the default stays", key, text,
                 pads ? "gamepad buttons" : "keys");
    }
  }
  Bindings() = t;
}

// Every refusal comes before the first change, so a failed call leaves both the table and the
// store as they were.
std::string Controls::Rebind(Action action, Key key) {
  if (std::find(std::begin(kKept), std::end(kKept), key) != std::end(kKept))
    return fmt::format("{} is kept for pause, back and confirm", KeyName(key));
  bool pad = IsPadButton(key);
  if (pad && !HasPad(action)) return fmt::format("{} plays with the gamepads of swap mode", Name(action));
  for (int i = 0; i < kActions; ++i) {
    auto other = static_cast<Action>(i);
    // Skipping the action itself lets a player choose a key it already has. With the defaults,
    // Right cannot take Space, which Swap uses, but can take D, since FireRight belongs to the
    // other mode.
    if (other == action || !PlayedTogether(action, other)) continue;
    const auto& used = pad ? Bindings()[i].pads : Bindings()[i].keys;
    if (std::find(used.begin(), used.end(), key) != used.end())
      return fmt::format("{} is already {}", KeyName(key), Name(other));
  }
  (pad ? Bindings()[Index(action)].pads : Bindings()[Index(action)].keys) = {key};
  // Only the list of the pressed device was replaced; an action given a new key keeps its pad
  // buttons.
  Save(action);
  return "";
}

void Controls::ResetAll() {
  Bindings() = Defaults();
  for (int i = 0; i < kActions; ++i) Save(static_cast<Action>(i));
}

// Any stored value other than "together" counts as swap mode.
bool Controls::Together() { return Settings::GetString("PlayMode", "swap") == "together"; }

void Controls::SetTogether(bool together) {
  Settings::SetString("PlayMode", together ? "together" : "swap");
  Settings::Save();
}

bool Controls::HeldKeys(Action action) {
  if (Input::KeysCaptured()) return false;
  const auto& keys = Get(action).keys;
  return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::GetKeyExact(k); });
}

// A negative pad asks for the button on any gamepad, otherwise only that gamepad counts.
bool Controls::HeldPad(Action action, int pad) {
  if (Input::PadsCaptured()) return false;
  const auto& pads = Get(action).pads;
  return std::any_of(pads.begin(), pads.end(),
                     [pad](Key k) { return pad < 0 ? Input::GetKeyExact(k) : Input::GetPadButton(pad, k); });
}

bool Controls::Held(Action action, int pad) { return HeldKeys(action) || HeldPad(action, pad); }

bool Controls::Down(Action action, int pad) {
  const Binding& b = Get(action);
  // Keys and pads are captured separately, so a captured keyboard still lets a pad press through.
  if (!Input::KeysCaptured() &&
      std::any_of(b.keys.begin(), b.keys.end(), [](Key k) { return Input::GetKeyDownExact(k); }))
    return true;
  if (Input::PadsCaptured()) return false;
  return std::any_of(b.pads.begin(), b.pads.end(), [pad](Key k) {
    return pad < 0 ? Input::GetKeyDownExact(k) : Input::GetPadButtonDown(pad, k);
  });
}

std::string Controls::KeysText(Action action) { return Shown(Get(action).keys); }
std::string Controls::PadsText(Action action) { return Shown(Get(action).pads); }

// Leaves the settings store alone; saved bindings return with the next Load.
EF_STATIC_RESET(Controls) { Bindings() = Defaults(); }

}  // namespace ef
