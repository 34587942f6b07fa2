#pragma once

#include "engine/core/math.hpp"
#include "engine/render/graphics.hpp"

namespace ef {

class Transform;

// What one camera sees: world units to screen pixels (y down) and back.
struct View {
  Vec2 center;
  float pixelsPerUnit = 64;
  Vec2 screen{1280, 720};

  Vec2 ToScreen(Vec2 world) const {
    return {screen.x / 2 + (world.x - center.x) * pixelsPerUnit,
            screen.y / 2 - (world.y - center.y) * pixelsPerUnit};
  }
  Vec2 ToWorld(Vec2 pixel) const {
    return {center.x + (pixel.x - screen.x / 2) / pixelsPerUnit,
            center.y - (pixel.y - screen.y / 2) / pixelsPerUnit};
  }
  // How an object's own axes land on screen: a turn about the view axis turns the
  // picture, a turn about another axis squashes it, a negative scale mirrors it.
  Placement Place(const Transform& transform) const;
};

}  // namespace ef
