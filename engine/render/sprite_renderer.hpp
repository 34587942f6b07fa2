#pragma once

#include <string>

#include "engine/render/renderer_2d.hpp"

namespace ef {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

// A picture from assets/art drawn at its object, centred. In Simple mode it is its own
// size (pixelsPerUnit pixels of the picture make one world unit); Sliced stretches the
// middle and keeps the corners (panels); Tiled repeats it over `size` (chains, walls),
// shifted by textureOffset in tiles (scrolling links and backgrounds).
class SpriteRenderer : public Renderer2D {
 public:
  std::string sprite;
  Color color;
  bool flipX = false, flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vec2 size{1, 1};  // world units, for Sliced and Tiled
  Vec2 textureOffset;
  float pixelsPerUnit = 64;
  float sliceBorder = 0;  // picture pixels kept at each edge in Sliced mode

  // The drawn size in world units, before the object's scale.
  Vec2 WorldSize() const;
  void Draw(Graphics& graphics, const View& view) override;

 private:
  void DrawTiled(Graphics& graphics, Placement at, Vec2 tileSize, Vec2 area);
};

}  // namespace ef
