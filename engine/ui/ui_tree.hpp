#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/graphics.hpp"
#include "engine/ui/ui_rect.hpp"

namespace ef {

class Canvas;
class Engine;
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
// Its lists are kept from one call to the next, so laying out the same canvases again
// allocates nothing.
class CanvasLayout {
 public:
  const std::vector<UiCanvasPass>& Run(Vec2 screen);

 private:
  // Every canvas of the engine, picked out of its components again only when they change.
  std::vector<Canvas*> all_;
  const Engine* allOf_ = nullptr;
  uint64_t allVersion_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<UiCanvasPass> passes_;
};

// A layout made once, for callers that keep no CanvasLayout.
std::vector<UiCanvasPass> LayoutCanvases(Vec2 screen);

}  // namespace ef
