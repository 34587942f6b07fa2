#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace ef {

class RectTransform;

// A window onto `content`, which is dragged or moved by the wheel and kept from
// leaving the window; children outside this object's rectangle are clipped.
class ScrollView : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 40;  // canvas units per wheel notch

  // Moves the content by a canvas-unit offset, as far as it may go.
  void ScrollBy(Vec2 delta);

  unsigned HandledEvents() const override { return kPointerDrag | kPointerScroll; }
  void OnDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;
};

}  // namespace ef
