#pragma once

#include "engine/core/component.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/view.hpp"

namespace ef {

// Something drawn in the world. Lower sortingOrder is drawn first; within one order,
// farther objects (larger z) first, then in the order they were made.
class Renderer2D : public Component {
 public:
  int sortingOrder = 0;
  virtual void Draw(Graphics& graphics, const View& view) = 0;
};

}  // namespace ef
