#pragma once

#include "engine/core/math.hpp"
#include "engine/render/graphics.hpp"

namespace ef {

// A rectangle in canvas units (the 1280×720 reference), x right, y up, (x, y) its
// bottom-left corner.
struct UiRect {
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  float Top() const { return y + h; }
};

// How a canvas lands on screen: canvas point p is at (origin.x + p.x·scale, origin.y − p.y·scale).
struct CanvasSpace {
  Vec2 origin;
  float scale = 1;

  Vec2 ToScreen(Vec2 p) const { return {origin.x + p.x * scale, origin.y - p.y * scale}; }
  Vec2 ToCanvas(Vec2 screen) const { return {(screen.x - origin.x) / scale, (origin.y - screen.y) / scale}; }
  ScreenRect ToScreen(const UiRect& r) const {
    return {origin.x + r.x * scale, origin.y - (r.y + r.h) * scale, r.w * scale, r.h * scale};
  }
};

}  // namespace ef
