#pragma once

#include "engine/core/math.hpp"

namespace ef {

class GameObject;

// What a pointer event carries: positions in screen pixels (y down).
struct PointerEventData {
  Vec2 position;
  Vec2 delta;
  Vec2 pressPosition;
  float scroll = 0;
};

// A key press offered to the focused object before it moves the focus: an arrow or
// d-pad direction (screen y down), a page up (-1) or down (1), confirm or back.
struct NavigationEventData {
  Vec2 direction;
  int page = 0;
  bool submit = false, back = false;
};

enum PointerEvents : unsigned {
  kPointerEnterExit = 1,
  kPointerDownUp = 2,
  kPointerClick = 4,
  kPointerDrag = 8,  // begin drag, drag and end drag
  kPointerScroll = 16,
  kNavigation = 32,  // keys offered to the focused object or the nearest parent that takes them
};

// Implemented by UI components that react to the pointer. Press, click, drag and
// scroll go to the nearest object, from the one hit up through its parents, that
// handles that kind (HandledEvents); enter and exit go to every object under the
// pointer. Every hook does nothing unless overridden.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual unsigned HandledEvents() const = 0;
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  virtual void OnScroll(const PointerEventData&) {}
  // True when the press was used here and the focus should stay where it is.
  virtual bool OnNavigate(const NavigationEventData&) { return false; }
  // Keyboard focus: the selected object changed to or from this one.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace ef
