#pragma once

#include <vector>

#include "engine/core/component.hpp"

namespace ef {

class RectTransform;

enum class LayoutDirection { Vertical, Horizontal };

// Stacks the active children top to bottom (or left to right) with padding and
// spacing, each at its own size; childControlSize stretches them across the other
// axis, fitContent makes this rectangle as long as the stack (a scroll view's content).
// A horizontal group with columns > 0 wraps into rows of that many, each row as tall as
// its first child (a grid of equal cells).
class LayoutGroup : public Component {
 public:
  LayoutDirection direction = LayoutDirection::Vertical;
  float spacing = 0;
  float padding = 0;
  bool childControlSize = false;
  bool fitContent = false;
  int columns = 0;

  // Called by the layout pass: before this object's rectangle is placed, and after.
  void FitSize(RectTransform& own);
  void Arrange();

 private:
  std::vector<RectTransform*> Children() const;
};

}  // namespace ef
