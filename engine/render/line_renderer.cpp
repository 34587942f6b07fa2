/*
 * Draws a strip through a list of points: every frame they are all turned into screen pixels and
 * handed to Graphics as one polyline, its width scaled by the same zoom.
 */
#include "engine/render/line_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"

namespace ef {

void LineRenderer::SetPosition(int index, Vec3 position) {
  // An index out of range is ignored; the list does not grow here.
  if (index >= 0 && index < positionCount()) positions[index] = position;
}

void LineRenderer::Draw(Graphics& graphics, const View& view) {
  screenPoints_.clear();
  for (Vec3 p : positions)
    screenPoints_.push_back(view.ToScreen(useWorldSpace ? p.xy() : transform().TransformPoint(p).xy()));
  graphics.DrawPolyline(screenPoints_, width * view.pixelsPerUnit, color);
}

EF_COMPONENT(LineRenderer) {
  t.Base<Renderer2D>()
      .Field("positions", &LineRenderer::positions)
      .Field("width", &LineRenderer::width)
      .Field("color", &LineRenderer::color)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace ef
