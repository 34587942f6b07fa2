#include "engine/render/line_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"

namespace ef {

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions[index] = position;
}

void LineRenderer::Draw(Graphics& graphics, const View& view) {
  std::vector<Vec2> points;
  points.reserve(positions.size());
  for (Vec3 p : positions)
    points.push_back(view.ToScreen(useWorldSpace ? p.xy() : transform().TransformPoint(p).xy()));
  graphics.DrawPolyline(points, width * view.pixelsPerUnit, color);
}

EF_COMPONENT(LineRenderer) {
  t.Base<Renderer2D>()
      .Field("positions", &LineRenderer::positions)
      .Field("width", &LineRenderer::width)
      .Field("color", &LineRenderer::color)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace ef
