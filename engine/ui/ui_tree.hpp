#pragma once

#include <vector>

#include "engine/render/graphics.hpp"
#include "engine/ui/ui_rect.hpp"

namespace ef {

class Canvas;
class GameObject;
class RectTransform;

// One object of a canvas, in drawing order, with the clip its scroll views put on it.
struct UiNode {
  GameObject* object = nullptr;
  RectTransform* rect = nullptr;
  ScreenRect clip;
  bool clipped = false;
};

struct UiCanvasPass {
  Canvas* canvas = nullptr;
  CanvasSpace space;
  std::vector<UiNode> nodes;
};

// Lays out every active root canvas for this screen size and lists their active
// objects, parents before children; world-space canvases first, then by sortingOrder.
std::vector<UiCanvasPass> LayoutCanvases(Vec2 screen);

}  // namespace ef
