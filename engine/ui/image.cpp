/*
 * Draws a sprite or a flat colour into the object's laid-out screen rectangle, tinted by
 * DrawColor. Draw takes the rectangle from the RectTransform, so it depends on the last layout,
 * and then picks one path by image type. Pictures come from the texture cache at the pixel size
 * needed on screen.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/registration.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ef {

void Image::Draw(UiPainter& painter) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  ScreenRect r = rt->ScreenRectangle();
  // Drops negative sizes too, and sizes that the sliced path would round to 0 pixels.
  if (r.w < 0.5f || r.h < 0.5f) return;
  Graphics& g = painter.graphics();
  Color c = DrawColor();
  if (sprite.empty()) {
    g.FillRect(r, c);
    return;
  }
  TextureCache& textures = g.Textures();
  Vec2 native = textures.NativeSize(sprite);
  // A native size of 0 would be a divisor in the aspect step below.
  if (native.x <= 0 || native.y <= 0) return;
  if (type == ImageType::Sliced) {
    // Made at the canvas's zoom so the corners stay crisp.
    Picture p = textures.Sliced(sprite, painter.scale(), sliceBorder, static_cast<int>(std::lround(r.w)),
                                static_cast<int>(std::lround(r.h)));
    g.DrawTexture(p.texture, nullptr, {std::round(r.x), std::round(r.y), float(p.width), float(p.height)}, c);
    return;
  }
  if (type == ImageType::Tiled) {
    Picture p = textures.Get(sprite, static_cast<int>(std::ceil(native.x * painter.scale())),
                             static_cast<int>(std::ceil(native.y * painter.scale())));
    if (!p) return;
    // The last column and row are cut, not squeezed: with r.w 100 and 32-pixel tiles, the fourth
    // starts at 96 and is 4 wide.
    for (float y = r.y; y < r.y + r.h; y += p.height)
      for (float x = r.x; x < r.x + r.w; x += p.width) {
        float w = std::min<float>(p.width, r.x + r.w - x), h = std::min<float>(p.height, r.y + r.h - y);
        SDL_Rect src{0, 0, static_cast<int>(w), static_cast<int>(h)};
        g.DrawTexture(p.texture, &src, {x, y, w, h}, c);
      }
    return;
  }
  // Only Simple and Filled get this far. A 50x50 sprite in a 200x100 rectangle gets s = min(4, 2)
  // = 2, so it is drawn 100x100 and moved 50 to the right.
  if (preserveAspect) {
    float s = std::min(r.w / native.x, r.h / native.y);
    r = {r.x + (r.w - native.x * s) / 2, r.y + (r.h - native.y * s) / 2, native.x * s, native.y * s};
  }
  Picture p = textures.Get(sprite, static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h)));
  if (!p) return;
  if (type == ImageType::Filled) {
    // Source and target shrink by the same fraction, so the picture is uncovered from the left
    // rather than stretched.
    float f = Clamp(fillAmount, 0, 1);
    SDL_Rect src{0, 0, static_cast<int>(p.width * f), p.height};
    if (src.w > 0) g.DrawTexture(p.texture, &src, {r.x, r.y, r.w * f, r.h}, c);
    return;
  }
  g.DrawTexture(p.texture, nullptr, r, c);
}

EF_COMPONENT(Image) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("sliceBorder", &Image::sliceBorder)
      .Field("fillAmount", &Image::fillAmount);
}

}  // namespace ef
