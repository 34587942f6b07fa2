#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace ef {

// A full-screen drag area: online, dragging it moves the view until the next
// control press or jump.
class DragCamera : public Component, public PointerHandler {
 public:
  unsigned HandledEvents() const override { return kPointerDrag; }
  void OnBeginDrag(const PointerEventData&) override;
  void OnDrag(const PointerEventData&) override;
};

}  // namespace ef
