/*
 * Draws a label by turning its object's placement into a screen point and a pixel size, and
 * registers its fields by name on top of those of Renderer2D.
 */
#include "engine/render/text_mesh.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"

namespace ef {

void TextMesh::Draw(Graphics& graphics, const View& view) {
  if (text.empty()) return;
  Placement at = view.Place(transform());
  TextStyle style;
  // An unscaled object at 64 pixels per unit with fontSize 32 gives 32 / 64 * 1 * 64 = 32 pixels.
  style.pixelSize = static_cast<int>(std::lround(fontSize / 64.f * characterSize * at.scale.y));
  style.bold = bold;
  style.anchor = anchor;
  if (style.pixelSize < 2) return;
  // The anchor names the point of the text that sits on the object.
  graphics.DrawText(text, style, {at.center.x, at.center.y, 0, 0}, color);
}

EF_COMPONENT(TextMesh) {
  t.Base<Renderer2D>()
      .Field("text", &TextMesh::text)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("color", &TextMesh::color)
      .Field("bold", &TextMesh::bold)
      .Field("anchor", &TextMesh::anchor);
}

}  // namespace ef
