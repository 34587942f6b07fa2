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

enum PointerEvents : unsigned {
  kPointerEnterExit = 1,
  kPointerDownUp = 2,
  kPointerClick = 4,
  kPointerDrag = 8,  // begin drag, drag and end drag
  kPointerScroll = 16,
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
  // Keyboard focus: the selected object changed to or from this one.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace ef
