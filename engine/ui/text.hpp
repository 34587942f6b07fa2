#pragma once

#include <string>

#include "engine/render/text_layout.hpp"
#include "engine/ui/graphic.hpp"

namespace ef {

// A label. Lines break at '\n' and, with wrap, at the rectangle's width. fontSize is
// in canvas units (pixels at 1280×720). The text is shown as it is, never read as mark-up.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 20;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;

  Text() { raycastTarget = false; }
  TextStyle Style(float canvasScale) const;
  void Draw(UiPainter& painter) override;
};

}  // namespace ef
