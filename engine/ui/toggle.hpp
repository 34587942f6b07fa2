#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace ef {

// An on/off switch: a click flips isOn and tells the change listeners; `graphic` (the
// check mark) is shown while on.
class Toggle : public Selectable {
 public:
  bool isOn = true;
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override {
    if (IsInteractable()) SetIsOn(!isOn);
  }
  void Start() override { SetIsOnWithoutNotify(isOn); }
};

}  // namespace ef
