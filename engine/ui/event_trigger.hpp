#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace ef {

// Listener lists for each pointer event on its object (held on-screen buttons, drag
// areas). Read the pointer itself through Input (PointerPosition, "Mouse X").
class EventTrigger : public Component, public PointerHandler {
 public:
  Event<> onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick;
  Event<> onBeginDrag, onDrag, onEndDrag;

  unsigned HandledEvents() const override {
    return kPointerEnterExit | kPointerDownUp | kPointerClick | kPointerDrag;
  }
  void OnPointerEnter(const PointerEventData&) override { onPointerEnter.Invoke(); }
  void OnPointerExit(const PointerEventData&) override { onPointerExit.Invoke(); }
  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(const PointerEventData&) override { onPointerClick.Invoke(); }
  void OnBeginDrag(const PointerEventData&) override { onBeginDrag.Invoke(); }
  void OnDrag(const PointerEventData&) override { onDrag.Invoke(); }
  void OnEndDrag(const PointerEventData&) override { onEndDrag.Invoke(); }
};

}  // namespace ef
