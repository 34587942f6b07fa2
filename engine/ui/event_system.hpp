#pragma once

#include <optional>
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

  // Keys and gamepad: the arrows and the d-pad move the focus among the navigable
  // selectables the pointer could reach, Return or A presses the focused one, and the
  // back key presses the topmost reachable cancel button. Keys are in use from the
  // first such press until the pointer moves; while they are and nothing reachable has
  // the focus, it goes back to where it was before a popup covered it, or to the
  // screen's focusFirst, or to its first selectable (a press that only brings the focus
  // back does nothing else). An open list that handles navigation gets the keys first.
  void Navigate(const std::vector<UiCanvasPass>& canvases);
  // The focus is drawn from a key press until the pointer is used.
  bool ShowsFocus() const { return usingKeys_ && selected_; }

  // Presses an object as a pointer at its centre would (input scripts); "" or why not.
  std::string Press(GameObject* object, PointerAction action, const std::vector<UiCanvasPass>& canvases);
  void Reset();

 private:
  void UpdateHover(GameObject* hit, const PointerEventData& e);
  void PointerPressed(GameObject* hit, const PointerEventData& e);
  void PointerReleased(GameObject* hit, const PointerEventData& e);
  void PointerMoved(const PointerEventData& e);
  struct FocusTarget {
    GameObject* object;
    Vec2 center;
    bool first, cancel;
  };
  std::vector<FocusTarget> FocusTargets(const std::vector<UiCanvasPass>& canvases) const;
  bool Reachable(GameObject* object, const std::vector<UiCanvasPass>& canvases) const;
  GameObject* FallbackFocus(const std::vector<FocusTarget>& targets) const;
  GameObject* Neighbour(const std::vector<FocusTarget>& targets, const FocusTarget& from,
                        Vec2 direction) const;
  void Submit(GameObject* focused, const std::vector<UiCanvasPass>& canvases);
  // Gives the keys to the focused object's navigation handler; true when it took them.
  bool Offer(GameObject* focused, const NavigationEventData& keys);

  static inline PerEngine<EventSystem*> current_{nullptr};
  Ref<GameObject> hovered_;
  std::vector<Ref<GameObject>> entered_;
  Ref<GameObject> pressTarget_, clickTarget_, dragTarget_, selected_;
  std::vector<Ref<GameObject>> focusHistory_;
  bool usingKeys_ = false;
  bool refocus_ = false;
  std::optional<Vec2> lastFocusCenter_;
  bool dragging_ = false, eligibleForClick_ = false;
  Vec2 pressPosition_;
};

// The nearest object from `from` up through its parents with an enabled handler of
// `kind`; null when there is none.
GameObject* FindHandlerObject(GameObject* from, unsigned kind);

}  // namespace ef
