#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/ui_painter.hpp"

namespace ef {

class RectTransform;

// Something a UI object draws in its rectangle. raycastTarget makes it catch the
// pointer (and hide what lies under it). Widgets tint it for their hover and press looks.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  void SetTint(Color tint) { tint_ = tint; }
  Color DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
  }
  virtual void Draw(UiPainter& painter) = 0;

 private:
  Color tint_;
};

// Drawn over an object's graphics (an input field's caret).
class UiDecorator {
 public:
  virtual ~UiDecorator() = default;
  virtual void DrawOver(UiPainter& painter) = 0;
};

}  // namespace ef
