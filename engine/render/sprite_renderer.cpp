/*
 * Draws a picture at its object in one of three ways. Draw turns the transform into a screen
 * placement, applies the flips to it and works out the size in pixels. Simple and Sliced then ask
 * the texture cache for one picture of that size, while Tiled goes through DrawTiled, which lays
 * clipped copies side by side. Pieces are positioned relative to the placement's centre, so they
 * turn and mirror as one.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"

namespace ef {
namespace {

// Bounds the work of one sprite when small tiles cover a large area.
constexpr int kMaxTiles = 4096;

// Rounds down, also below zero: -0.25 gives 0.75.
float Fraction(float v) { return v - std::floor(v); }

}  // namespace

Vec2 SpriteRenderer::WorldSize() const {
  if (drawMode != SpriteDrawMode::Simple) return size;
  Graphics* g = Graphics::Current();
  Vec2 native = g && !sprite.empty() ? g->Textures().NativeSize(sprite) : Vec2{};
  // A picture 128 pixels wide at 64 pixels per unit is 2 units wide. The lower bound keeps a zero
  // pixelsPerUnit from dividing by zero.
  return native / std::max(pixelsPerUnit, 1e-3f);
}

void SpriteRenderer::Draw(Graphics& graphics, const View& view) {
  if (sprite.empty()) return;
  Placement at = view.Place(transform());
  if (flipX) at.mirrored = !at.mirrored;
  // A vertical flip is a horizontal mirror plus a half turn. With flipX also set, the two mirrors
  // cancel and only the half turn remains.
  if (flipY) {
    at.mirrored = !at.mirrored;
    at.angle += 180;
  }
  Vec2 area = WorldSize();
  Vec2 pixels{area.x * at.scale.x, area.y * at.scale.y};
  if (pixels.x < 0.5f || pixels.y < 0.5f) return;
  ScreenRect local{-pixels.x / 2, -pixels.y / 2, pixels.x, pixels.y};
  TextureCache& textures = graphics.Textures();
  if (drawMode == SpriteDrawMode::Tiled) {
    Vec2 tile = textures.NativeSize(sprite) / std::max(pixelsPerUnit, 1e-3f);
    DrawTiled(graphics, at, {tile.x * at.scale.x, tile.y * at.scale.y}, pixels);
    return;
  }
  if (drawMode == SpriteDrawMode::Sliced) {
    // Corners keep the size the picture has at this zoom.
    Picture p =
        textures.Sliced(sprite, at.scale.y / pixelsPerUnit, sliceBorder,
                        static_cast<int>(std::lround(local.w)), static_cast<int>(std::lround(local.h)));
    if (p) graphics.DrawPiece(p.texture, {0, 0, p.width, p.height}, at, local, color);
    return;
  }
  Picture p =
      textures.Get(sprite, static_cast<int>(std::ceil(pixels.x)), static_cast<int>(std::ceil(pixels.y)));
  if (p) graphics.DrawPiece(p.texture, {0, 0, p.width, p.height}, at, local, color);
}

// With tiles of 64 pixels and an offset of 0.25 on both axes, the pattern starts at x = -16 and y
// = -48, because y is negated first. Starting at or before the edge leaves no gap there.
void SpriteRenderer::DrawTiled(Graphics& graphics, Placement at, Vec2 tile, Vec2 area) {
  if (tile.x < 1 || tile.y < 1) return;
  Picture p = graphics.Textures().Get(sprite, static_cast<int>(std::ceil(tile.x)),
                                      static_cast<int>(std::ceil(tile.y)));
  if (!p) return;
  // Texture pixels per screen pixel, needed because the cached picture may differ in size from the
  // tile.
  float sx = p.width / tile.x, sy = p.height / tile.y;
  // The pattern starts at the left and top edges, moved by the offset.
  float startX = -Fraction(textureOffset.x) * tile.x, startY = -Fraction(-textureOffset.y) * tile.y;
  int drawn = 0;
  for (float y = startY; y < area.y && drawn < kMaxTiles; y += tile.y)
    for (float x = startX; x < area.x && drawn < kMaxTiles; x += tile.x, ++drawn) {
      // Cuts the tile to the area; the source rectangle below is cut by the same share, so edge
      // tiles are cropped rather than squeezed.
      float x0 = std::max(x, 0.f), y0 = std::max(y, 0.f);
      float x1 = std::min(x + tile.x, area.x), y1 = std::min(y + tile.y, area.y);
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect src{static_cast<int>((x0 - x) * sx), static_cast<int>((y0 - y) * sy),
                   std::max(1, static_cast<int>((x1 - x0) * sx)),
                   std::max(1, static_cast<int>((y1 - y0) * sy))};
      graphics.DrawPiece(p.texture, src, at, {x0 - area.x / 2, y0 - area.y / 2, x1 - x0, y1 - y0}, color);
    }
}

EF_COMPONENT(SpriteRenderer) {
  t.Base<Renderer2D>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("drawMode", &SpriteRenderer::drawMode)
      .Field("size", &SpriteRenderer::size)
      .Field("textureOffset", &SpriteRenderer::textureOffset)
      .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
      .Field("sliceBorder", &SpriteRenderer::sliceBorder);
}

}  // namespace ef
