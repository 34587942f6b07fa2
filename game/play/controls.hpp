#pragma once

#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace ef {

// What a player does in a level. In swap mode one set of controls drives the hero
// the swap last chose; in together mode fire and ice have keys of their own on one
// keyboard, and the first gamepad drives fire, the second ice, with the swap mode's
// pad buttons.
enum class Action {
  Left,
  Right,
  Jump,
  Swap,
  FireLeft,
  FireRight,
  FireJump,
  IceLeft,
  IceRight,
  IceJump,
  Count
};

constexpr int kActions = static_cast<int>(Action::Count);

struct Binding {
  std::vector<Key> keys;
  std::vector<Key> pads;  // gamepad buttons; together mode's own actions have none
};

// The player's bindings, kept in the settings store as "Keys.<action>" and
// "Pad.<action>" (key names separated by spaces), and the play mode, "PlayMode"
// ("swap", the default, or "together").
class Controls {
 public:
  static const char* Name(Action action);
  static bool HasPad(Action action);
  static const Binding& Get(Action action);
  static Binding Default(Action action);

  // Reads the saved bindings; a saved one that does not read is logged and left at
  // its default.
  static void Load();
  // Puts a key or a gamepad button on an action, in place of the ones it had, and
  // saves; "" or why not: a key that another action in play at the same time uses,
  // or one the menus keep for themselves.
  static std::string Rebind(Action action, Key key);
  static void ResetAll();

  static bool Together();
  static void SetTogether(bool together);

  // The action's keys, or its pad buttons on that gamepad (any gamepad when -1).
  static bool Held(Action action, int pad = -1);
  static bool Down(Action action, int pad = -1);
  static bool HeldKeys(Action action);
  static bool HeldPad(Action action, int pad);
  // "Left", "Tab / RightShift"...; "-" when there is none.
  static std::string KeysText(Action action);
  static std::string PadsText(Action action);
};

}  // namespace ef
