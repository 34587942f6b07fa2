#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace ef {

// The rectangle of a UI object inside its parent's, as anchors (fractions of the
// parent), a pivot (fraction of its own size), the pivot's offset from the anchors and
// the size beyond the anchors' span. The object's scale shrinks or grows it (and its
// children) about the pivot. The UI lays every canvas out each frame.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // Where the last layout put it: in canvas units, and on screen.
  const UiRect& rect() const { return rect_; }
  ScreenRect ScreenRectangle() const { return space_.ToScreen(rect_); }
  const CanvasSpace& canvasSpace() const { return space_; }
  // A screen point in this object's canvas units.
  Vec2 ScreenToCanvas(Vec2 screen) const { return space_.ToCanvas(screen); }

  // One layout step: the parent's unscaled rectangle and how its units map onto the
  // canvas (offset + p·scale); returns the same pair for the children.
  struct Frame {
    UiRect local;
    Vec2 offset;
    Vec2 scale{1, 1};
  };
  Frame Layout(const Frame& parent, const CanvasSpace& space);
  void SetCanvasRect(const UiRect& rect, const CanvasSpace& space);

 private:
  UiRect rect_;
  CanvasSpace space_;
};

}  // namespace ef
