#pragma once

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/input/input_script.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/ui_tree.hpp"

namespace ef {

class GameObject;

// Turns the pointer into UI events: a ray cast finds the topmost raycast target of
// the active canvases, and enter, exit, down, up, click, drag and scroll go to the
// objects that handle them. It also keeps the selected object (keyboard focus).
// Objects inactive in the hierarchy get no events.
class EventSystem {
 public:
  EventSystem();
  ~EventSystem();
  static EventSystem* current() { return current_; }

  void Process(const std::vector<UiCanvasPass>& canvases);
  // The object whose graphic is topmost at a screen point, or null.
  GameObject* Raycast(Vec2 screen, const std::vector<UiCanvasPass>& canvases) const;
  bool IsPointerOverUi() const { return static_cast<bool>(hovered_); }
  GameObject* hovered() const { return hovered_.get(); }

  GameObject* selected() const { return selected_.get(); }
  void SetSelected(GameObject* object);

  // Presses an object as a pointer at its centre would (input scripts); "" or why not.
  std::string Press(GameObject* object, PointerAction action, const std::vector<UiCanvasPass>& canvases);
  void Reset();

 private:
  void UpdateHover(GameObject* hit, const PointerEventData& e);
  void PointerPressed(GameObject* hit, const PointerEventData& e);
  void PointerReleased(GameObject* hit, const PointerEventData& e);
  void PointerMoved(const PointerEventData& e);

  static inline PerEngine<EventSystem*> current_{nullptr};
  Ref<GameObject> hovered_;
  std::vector<Ref<GameObject>> entered_;
  Ref<GameObject> pressTarget_, clickTarget_, dragTarget_, selected_;
  bool dragging_ = false, eligibleForClick_ = false;
  Vec2 pressPosition_;
};

// The nearest object from `from` up through its parents with an enabled handler of
// `kind`; null when there is none.
GameObject* FindHandlerObject(GameObject* from, unsigned kind);

}  // namespace ef
