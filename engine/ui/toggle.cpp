/*
 * Keeps isOn and the enabled state of graphic in step, and raises onValueChanged only when the
 * state really changes.
 */
#include "engine/ui/toggle.hpp"

#include "engine/core/registration.hpp"

namespace ef {

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  if (graphic) graphic->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
  // Must be read before the next call overwrites isOn.
  bool changed = on != isOn;
  SetIsOnWithoutNotify(on);
  if (changed) onValueChanged.Invoke(on);
}

EF_COMPONENT(Toggle) {
  t.Base<Selectable>()
      .Field("isOn", &Toggle::isOn)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Op("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace ef
