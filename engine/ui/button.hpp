#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace ef {

// Calls its click listeners once per click while interactable.
class Button : public Selectable {
 public:
  Event<> onClick;

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override {
    if (IsInteractable()) onClick.Invoke();
  }
};

}  // namespace ef
