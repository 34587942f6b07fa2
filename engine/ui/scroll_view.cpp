#include "engine/ui/scroll_view.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ef {
namespace {

// How far content spanning [lo, hi] may move inside a window [viewLo, viewHi]: a longer
// content keeps the window covered, a shorter one stays at the start (top or left).
float Limit(float move, float lo, float hi, float viewLo, float viewHi, bool startAtHigh) {
  if (hi - lo <= viewHi - viewLo) return startAtHigh ? viewHi - hi : viewLo - lo;
  return std::clamp(move, viewHi - hi, viewLo - lo);
}

}  // namespace

void ScrollView::ScrollBy(Vec2 delta) {
  auto* view = gameObject()->GetComponent<RectTransform>();
  if (!content || !view) return;
  const UiRect& c = content->rect();
  const UiRect& v = view->rect();
  Vec2 move{horizontal ? Limit(delta.x, c.x, c.x + c.w, v.x, v.x + v.w, false) : 0,
            vertical ? Limit(delta.y, c.y, c.Top(), v.y, v.Top(), true) : 0};
  // Rects move with the content at once, so several moves in one frame add up right.
  content->anchoredPosition += move;
  content->SetCanvasRect({c.x + move.x, c.y + move.y, c.w, c.h}, content->canvasSpace());
}

void ScrollView::OnDrag(const PointerEventData& e) {
  auto* view = gameObject()->GetComponent<RectTransform>();
  if (!view) return;
  float s = view->canvasSpace().scale;
  ScrollBy({e.delta.x / s, -e.delta.y / s});
}

void ScrollView::OnScroll(const PointerEventData& e) {
  // Wheel up shows what is above: the content moves down.
  if (vertical)
    ScrollBy({0, -e.scroll * scrollSensitivity});
  else
    ScrollBy({e.scroll * scrollSensitivity, 0});
}

EF_COMPONENT(ScrollView) {
  t.Field("content", &ScrollView::content)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

}  // namespace ef
