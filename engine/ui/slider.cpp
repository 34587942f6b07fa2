/*
 * Turns presses and drags along the slider's width into a value, and the value back into anchor
 * positions. The pointer handlers end in SetValue, which clamps and notifies listeners, while
 * LateUpdate places the fill and the handle from whatever value holds, so a write straight to the
 * field shows as well.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ef {

float Slider::Clamped(float v) const {
  // Sorting the bounds lets a slider with minValue 10 and maxValue 0 still clamp to 0..10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  // Equal bounds would divide by zero, so they read as 0. Reversed bounds work because both
  // differences change sign: min 10, max 0, value 8 gives -2 / -10 = 0.2.
  return maxValue == minValue ? 0 : Clamp((value - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::SetValueWithoutNotify(float v) { value = Clamped(v); }

void Slider::SetValue(float v) {
  float old = value;
  SetValueWithoutNotify(v);
  // Compared after clamping and rounding, so a drag within the same whole step raises no event.
  if (value != old) onValueChanged.Invoke(value);
}

void Slider::FollowPointer(Vec2 screen) {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt || rt->rect().w <= 0) return;
  float t = Clamp((rt->ScreenToCanvas(screen).x - rt->rect().x) / rt->rect().w, 0, 1);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) FollowPointer(e.position);
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  float t = NormalizedValue();
  if (fillRect) {
    fillRect->anchorMin = {0, fillRect->anchorMin.y};
    fillRect->anchorMax = {t, fillRect->anchorMax.y};
  }
  if (handleRect) {
    handleRect->anchorMin = {t, handleRect->anchorMin.y};
    handleRect->anchorMax = {t, handleRect->anchorMax.y};
  }
}

EF_COMPONENT(Slider) {
  t.Base<Selectable>()
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Op("SetValue", &Slider::SetValue);
}

}  // namespace ef
