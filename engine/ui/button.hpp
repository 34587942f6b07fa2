#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace ef {

// Calls its click listeners once per click while interactable. A cancel button is
// also pressed by the back key (Escape, the gamepad's B) while the pointer could reach it.
class Button : public Selectable {
 public:
  Event<> onClick;
  bool cancel = false;

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override {
    if (IsInteractable()) onClick.Invoke();
  }
};

}  // namespace ef
