/*
 * Keeps at most one notice in objMessage. ShowMessage fills that slot, DeleteMessage empties it,
 * and ShowMessageFor adds a timed removal to whatever ShowMessage returns.
 */
#include "game/menu/canvas_wait_to_leave.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/templates.hpp"
#include "engine/ui/text.hpp"

namespace ef {

GameObject* CanvasWaitToLeave::ShowMessage(const std::string& message) {
  if (objMessage) return objMessage.get();
  GameObject* made = InstantiateTemplate("UI/CanvasWaitToLeave");
  if (!made) {
    LogError("the message \"{}\" cannot be shown: template UI/CanvasWaitToLeave did not load", message);
    return objMessage.get();
  }
  // Stored before the text is looked up, so a template without a Text still counts as the shown
  // notice.
  objMessage = made;
  if (auto* text = made->GetComponentInChildren<Text>(true)) text->text = message;
  return made;
}

// The object goes at the end of the frame; from now on it no longer counts as shown.
void CanvasWaitToLeave::DeleteMessage() {
  if (objMessage) Destroy(objMessage.get());
  objMessage = nullptr;
}

GameObject* CanvasWaitToLeave::ShowMessageFor(const std::string& message, float seconds) {
  GameObject* shown = ShowMessage(message);
  // The timer is bound to the returned object, not to objMessage.
  if (shown) Destroy(shown, seconds);
  return shown;
}

EF_STATIC_RESET(CanvasWaitToLeave) { CanvasWaitToLeave::objMessage = nullptr; }

}  // namespace ef
