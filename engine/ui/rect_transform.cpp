/*
 * Computes a UI object's rectangle from its parent's, in canvas units with y up. Layout must run
 * on the parent first, because the Frame it returns is the input for the children.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"

namespace ef {

RectTransform::Frame RectTransform::Layout(const Frame& parent, const CanvasSpace& space) {
  const UiRect& p = parent.local;
  float minX = p.x + anchorMin.x * p.w, maxX = p.x + anchorMax.x * p.w;
  float minY = p.y + anchorMin.y * p.h, maxY = p.y + anchorMax.y * p.h;
  // Anchors 0 to 1 in a parent 800 wide with sizeDelta -20 give 780; equal anchors give sizeDelta
  // itself.
  Vec2 size{maxX - minX + sizeDelta.x, maxY - minY + sizeDelta.y};
  Vec2 at{minX + (maxX - minX) * pivot.x + anchoredPosition.x,
          minY + (maxY - minY) * pivot.y + anchoredPosition.y};
  Frame own;
  own.local = {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
  // Scaling about the pivot: q = at + (p − at)·s, then the parent's mapping.
  Vec3 s = gameObject()->transform().LocalScale();
  own.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  // With s = 2 and at.x = 400 under an unscaled parent, the offset is -400: a left edge of 350
  // lands on 300 and the pivot stays at 400.
  own.offset = {parent.offset.x + parent.scale.x * at.x * (1 - s.x),
                parent.offset.y + parent.scale.y * at.y * (1 - s.y)};
  const UiRect& l = own.local;
  rect_ = {own.offset.x + l.x * own.scale.x, own.offset.y + l.y * own.scale.y, l.w * own.scale.x,
           l.h * own.scale.y};
  space_ = space;
  return own;
}

// Overwrites only the stored result; the anchors and offsets are untouched, so the next Layout
// replaces it.
void RectTransform::SetCanvasRect(const UiRect& rect, const CanvasSpace& space) {
  rect_ = rect;
  space_ = space;
}

EF_COMPONENT(RectTransform) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace ef
