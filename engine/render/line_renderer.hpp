#pragma once

#include <vector>

#include "engine/render/renderer_2d.hpp"

namespace ef {

// A strip through N points (light beams), `width` world units wide. Points are world
// positions, or positions in the object's own space when useWorldSpace is false.
class LineRenderer : public Renderer2D {
 public:
  std::vector<Vec3> positions;
  float width = 0.1f;
  Color color;
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : count); }
  void SetPosition(int index, Vec3 position);
  void Draw(Graphics& graphics, const View& view) override;

 private:
  std::vector<Vec2> screenPoints_;  // this frame's points on screen, kept for the next
};

}  // namespace ef
