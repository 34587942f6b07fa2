#pragma once

#include "engine/render/graphics.hpp"
#include "engine/ui/ui_rect.hpp"

namespace ef {

// Draws UI graphics of one canvas onto the screen.
class UiPainter {
 public:
  UiPainter(Graphics& graphics, const CanvasSpace& space) : graphics_(graphics), space_(space) {}
  Graphics& graphics() { return graphics_; }
  float scale() const { return space_.scale; }
  ScreenRect ToScreen(const UiRect& r) const { return space_.ToScreen(r); }

 private:
  Graphics& graphics_;
  CanvasSpace space_;
};

}  // namespace ef
