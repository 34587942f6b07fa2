#pragma once

#include <string>

#include "engine/core/object.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class GameObject;

// The one notice on screen at a time ("Leaving the room, please wait."), made from
// the template "UI/CanvasWaitToLeave". A second ShowMessage while one shows returns
// that one, text unchanged.
class CanvasWaitToLeave {
 public:
  static inline PerEngine<Ref<GameObject>> objMessage;

  static GameObject* ShowMessage(const std::string& message);
  static void DeleteMessage();
  // Shows the message for `seconds`. The timer removes only the notice it showed, so
  // a newer notice made after that one went away stays.
  static GameObject* ShowMessageFor(const std::string& message, float seconds);
};

}  // namespace ef
