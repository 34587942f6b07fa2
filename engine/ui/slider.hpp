#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace ef {

class RectTransform;

// A value between minValue and maxValue picked along the width: pressing jumps to the
// pointer, dragging follows it. fillRect grows from the left up to the value and
// handleRect sits at it (both anchored inside the slider's own rectangle).
class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1, value = 0;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kPointerDrag; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void Start() override { SetValueWithoutNotify(value); }
  void LateUpdate() override;

 private:
  float Clamped(float v) const;
  void FollowPointer(Vec2 screen);
};

}  // namespace ef
