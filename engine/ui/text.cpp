/*
 * Draws a string inside its rectangle, converting the font size from canvas units to screen pixels
 * with the painter's scale at each draw.
 */
#include "engine/ui/text.hpp"

#include <cmath>

#include "engine/core/registration.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ef {

TextStyle Text::Style(float canvasScale) const {
  TextStyle style;
  // Size 20 at scale 1.5 becomes 30 pixels; at tiny scales it stops at 1.
  style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * canvasScale)));
  style.bold = bold;
  style.anchor = alignment;
  style.lineSpacing = lineSpacing;
  return style;
}

void Text::Draw(UiPainter& painter) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  ScreenRect r = rt->ScreenRectangle();
  TextStyle style = Style(painter.scale());
  // The rectangle is already in screen units, so the wrap width needs no scaling.
  if (wrap) style.wrapWidth = std::max(1.f, std::floor(r.w));
  painter.graphics().DrawText(text, style, r, DrawColor());
}

EF_COMPONENT(Text) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("bold", &Text::bold)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace ef
