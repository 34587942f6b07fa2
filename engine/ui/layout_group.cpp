/*
 * Positions child rectangles in a stack or grid by writing their anchors, pivots and offsets,
 * which the layout pass then turns into real rectangles. FitSize has to run before this object is
 * placed, since it changes its own size, while Arrange prepares the children afterwards.
 */
#include "engine/ui/layout_group.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ef {

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> out;
  for (Transform* child : gameObject()->transform().Children())
    if (child->gameObject()->activeSelf())
      if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

void LayoutGroup::FitSize(RectTransform& own) {
  if (!fitContent) return;
  bool vertical = direction == LayoutDirection::Vertical;
  // Spacing goes between children only: padding 10, spacing 5 and three children of 30 give 20 +
  // 90 + 10 = 120.
  float length = 2 * padding;
  auto children = Children();
  for (size_t i = 0; i < children.size(); ++i)
    length += (vertical ? children[i]->sizeDelta.y : children[i]->sizeDelta.x) + (i > 0 ? spacing : 0);
  // Only a rectangle whose anchors do not span that axis has a free length.
  if (vertical && own.anchorMin.y == own.anchorMax.y) own.sizeDelta.y = length;
  if (!vertical && own.anchorMin.x == own.anchorMax.x) own.sizeDelta.x = length;
}

void LayoutGroup::Arrange() {
  bool vertical = direction == LayoutDirection::Vertical;
  float cursor = padding, row = padding;
  int column = 0;
  for (RectTransform* child : Children()) {
    // With the pivot at the top left, anchoredPosition places that corner; y points up, hence the
    // negative offsets below.
    child->pivot = {0, 1};
    // With columns 2, padding 10, spacing 5 and cells 20 high, the third child starts a row at y =
    // -(10 + 20 + 5) = -35.
    if (!vertical && columns > 0 && column == columns) {
      column = 0;
      cursor = padding;
      row += child->sizeDelta.y + spacing;
    }
    ++column;
    if (vertical) {
      child->anchorMin = {0, 1};
      child->anchorMax = {childControlSize ? 1.f : 0.f, 1};
      // The anchors span the parent's width, so sizeDelta is what is added to it: 200 wide with
      // padding 10 leaves 180.
      if (childControlSize) child->sizeDelta.x = -2 * padding;
      child->anchoredPosition = {padding, -cursor};
      cursor += child->sizeDelta.y + spacing;
    } else {
      child->anchorMin = {0, childControlSize ? 0.f : 1.f};
      child->anchorMax = {0, 1};
      if (childControlSize) child->sizeDelta.y = -2 * padding;
      child->anchoredPosition = {cursor, -row};
      cursor += child->sizeDelta.x + spacing;
    }
  }
}

EF_COMPONENT(LayoutGroup) {
  t.Field("direction", &LayoutGroup::direction)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("padding", &LayoutGroup::padding)
      .Field("childControlSize", &LayoutGroup::childControlSize)
      .Field("fitContent", &LayoutGroup::fitContent)
      .Field("columns", &LayoutGroup::columns);
}

}  // namespace ef
