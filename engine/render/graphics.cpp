/*
 * Draws rectangles, pictures, text and lines through an SDL renderer that belongs either to a
 * window or to a surface in memory. One of the two Open functions makes the object, binds the
 * texture and text caches to the renderer and makes it the current one that ScreenSize asks.
 * Pictures and text pass through Tint and then Copy, while turned or mirrored pieces go straight
 * to SDL. Coordinates are pixels with y down. The caller owns the object, and its destructor
 * releases everything made from the renderer before the renderer itself.
 */
#include "engine/render/graphics.hpp"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

namespace ef {
namespace {

// Clamps first, since a value beyond 1 would wrap in eight bits; 0.5 becomes 127.5 and rounds to
// 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp(v, 0, 1) * 255)); }

// SDL stores the tint on the texture, and cached textures are shared between draws, so each draw
// has to set it anew, white included.
void Tint(SDL_Texture* texture, Color c) {
  SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(texture, Byte(c.a));
}

}  // namespace

SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Rectangles that do not meet give size 0, never a negative one: spans 0..10 and 20..30 give x0 =
// 20, x1 = 10 and a width of 0.
ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// With no Graphics open, layout still gets a usable size of 1280 by 720.
Vec2 ScreenSize() {
  if (Graphics* g = Graphics::Current()) return g->Size();
  return {1280, 720};
}

std::unique_ptr<Graphics> Graphics::OpenWindow(const std::string& title, int width, int height,
                                               std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("video did not start: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Graphics> g(new Graphics);
  g->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
  if (!g->window_) {
    error = std::string("window not opened: ") + SDL_GetError();
    return nullptr;
  }
  g->renderer_ = SDL_CreateRenderer(g->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Where no accelerated renderer can be had, a software one still shows the game.
  if (!g->renderer_) g->renderer_ = SDL_CreateRenderer(g->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!g->renderer_) {
    error = std::string("renderer not made: ") + SDL_GetError();
    return nullptr;
  }
  g->textures_.Attach(g->renderer_);
  g->texts_.Attach(g->renderer_);
  // Set only once everything has succeeded, so a failed open leaves the earlier current object in
  // place.
  current_ = g.get();
  return g;
}

std::unique_ptr<Graphics> Graphics::OpenOffscreen(int width, int height, std::string& error) {
  std::unique_ptr<Graphics> g(new Graphics);
  g->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (g->surface_) g->renderer_ = SDL_CreateSoftwareRenderer(g->surface_);
  if (!g->renderer_) {
    error = std::string("offscreen renderer not made: ") + SDL_GetError();
    return nullptr;
  }
  g->textures_.Attach(g->renderer_);
  g->texts_.Attach(g->renderer_);
  current_ = g.get();
  return g;
}

Graphics::~Graphics() {
  // A later Graphics may have become current since; that one must stay.
  if (current_ == this) current_ = nullptr;
  // Destroying an SDL renderer also frees its textures, so the caches and the scratch let go of
  // theirs first. The surface and window go last because the renderer draws into them.
  textures_.Clear();
  texts_.Clear();
  if (scratch_) SDL_DestroyTexture(scratch_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// Asked from SDL each time, so a resized window is seen at once.
Vec2 Graphics::Size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Graphics::Clear(Color c) {
  // A clip left by the previous frame would otherwise cut off what is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, 255);
  SDL_RenderClear(renderer_);
}

void Graphics::Present() { SDL_RenderPresent(renderer_); }

void Graphics::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Graphics::EndFrame() {
  textures_.EndFrame();
  texts_.EndFrame();
}

void Graphics::FillRect(const ScreenRect& r, Color c) {
  if (c.a <= 0) return;
  SDL_Color s = ToSdl(c);
  // SDL's default draw mode overwrites, so without this a translucent colour would replace the
  // pixels beneath instead of mixing with them.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_FRect f{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &f);
}

void Graphics::DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const ScreenRect& r, Color tint) {
  if (!texture || r.w <= 0 || r.h <= 0) return;
  Tint(texture, tint);
  Copy(texture, source, {r.x, r.y, r.w, r.h});
}

// The software renderer scales a picture that crosses the edge of its surface through
// a surface it makes and frees for each copy: a big backdrop would cost megabytes from
// the heap every frame. The same two steps through a kept target texture give the
// same pixels: the picture scaled as it is into the scratch, then the scratch copied
// unscaled with the tint and blending the picture had.
void Graphics::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target) {
  Uint32 format = 0;
  int width = 0, height = 0;
  SDL_QueryTexture(texture, &format, nullptr, &width, &height);
  SDL_Rect from{0, 0, width, height};
  if (source && !SDL_IntersectRect(source, &from, &from)) return;  // nothing of the picture to draw
  // Where the software renderer puts it: it truncates the target to whole pixels.
  const SDL_Rect to{static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w),
                    static_cast<int>(target.h)};
  // Compared after truncation: a 100 pixel wide picture with a target width of 100.7 counts as
  // unscaled in that direction.
  const bool scaled = from.w != to.w || from.h != to.h;
  // surface_ exists only offscreen, so a window always takes the direct copy below.
  const bool crosses =
      surface_ && (to.x < 0 || to.y < 0 || to.x + to.w > surface_->w || to.y + to.h > surface_->h);
  const bool visible =
      surface_ && to.x < surface_->w && to.y < surface_->h && to.x + to.w > 0 && to.y + to.h > 0;
  // ReadyScratch stands last so that a scratch is made only when the copy needs one; if it cannot
  // be made, the direct copy still draws the picture. A 640x360 backdrop drawn at (-100, -50) as
  // 1480x820 on a 1280x720 surface passes every test and goes through the scratch.
  if (!scaled || !crosses || !visible || to.w <= 0 || to.h <= 0 || !ReadyScratch(format, to.w, to.h)) {
    SDL_RenderCopyF(renderer_, texture, source, &target);
    return;
  }
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_GetTextureColorMod(texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture, &a);
  // The first copy must carry the raw pixels, alpha included. With the tint left on, it would
  // apply in both copies, and a half transparent picture would come out at a quarter.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetRenderTarget(renderer_, scratch_);
  const SDL_FRect inScratch{0, 0, static_cast<float>(to.w), static_cast<float>(to.h)};
  SDL_RenderCopyF(renderer_, texture, &from, &inScratch);
  SDL_SetRenderTarget(renderer_, nullptr);
  // The texture gets its state back because its owner may draw it again, and Tint restores colour
  // and alpha but not the blend mode.
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, r, g, b);
  SDL_SetTextureAlphaMod(texture, a);
  SDL_SetTextureBlendMode(scratch_, blend);
  SDL_SetTextureColorMod(scratch_, r, g, b);
  SDL_SetTextureAlphaMod(scratch_, a);
  // The scratch can be larger than this picture and hold older pixels beyond it, so only the part
  // just written is copied.
  const SDL_Rect part{0, 0, to.w, to.h};
  const SDL_FRect onScreen{target.x, target.y, static_cast<float>(to.w), static_cast<float>(to.h)};
  SDL_RenderCopyF(renderer_, scratch_, &part, &onScreen);
}

// Grows each side separately and never shrinks, so a few frames settle on one texture: 300x100
// followed by 100x200 makes it 300x200. A change of format also makes a new one. After a failure
// scratch_ is null, and the next call tries again.
bool Graphics::ReadyScratch(Uint32 format, int width, int height) {
  if (scratch_ && scratchFormat_ == format && scratchWidth_ >= width && scratchHeight_ >= height) return true;
  if (scratch_) SDL_DestroyTexture(scratch_);
  scratchWidth_ = std::max(width, scratchWidth_);
  scratchHeight_ = std::max(height, scratchHeight_);
  scratchFormat_ = format;
  scratch_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, scratchWidth_, scratchHeight_);
  return scratch_ != nullptr;
}

void Graphics::DrawPiece(SDL_Texture* texture, const SDL_Rect& source, const Placement& at,
                         const ScreenRect& local, Color tint) {
  if (!texture || local.w <= 0 || local.h <= 0) return;
  // The piece's middle is what moves: mirroring flips its side of the centre, then the angle
  // swings it round. For local {10, 0, 20, 10} the offset is (20, 5); at 90 degrees it becomes
  // (-5, 20), which is clockwise with y down, as SDL turns too.
  Vec2 offset{local.x + local.w / 2, local.y + local.h / 2};
  if (at.mirrored) offset.x = -offset.x;
  float rad = at.angle * kDegToRad, c = std::cos(rad), s = std::sin(rad);
  Vec2 center = at.center + Vec2{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
  SDL_FRect f{center.x - local.w / 2, center.y - local.h / 2, local.w, local.h};
  Tint(texture, tint);
  // Only an upright piece can use Copy and its scratch, which know nothing of turning or flipping.
  if (at.angle == 0 && !at.mirrored) {
    Copy(texture, &source, f);
    return;
  }
  // The null pivot turns the piece about its own middle; its path round the placement's centre is
  // already in f.
  SDL_RenderCopyExF(renderer_, texture, &source, &f, at.angle, nullptr,
                    at.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

Vec2 Graphics::DrawText(std::string_view text, const TextStyle& style, const ScreenRect& box, Color color) {
  Picture image = texts_.Get(text, style);
  if (!image) return {};
  // Anchors count row by row, three to a row: 5 gives column 2 and row 1, the right edge at middle
  // height.
  int column = static_cast<int>(style.anchor) % 3, row = static_cast<int>(style.anchor) / 3;
  float x = column == 0   ? box.x
            : column == 1 ? box.x + (box.w - image.width) / 2
                          : box.x + box.w - image.width;
  float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - image.height) / 2 : box.y + box.h - image.height;
  // Whole pixels keep the glyphs from being resampled. The picture keeps its own size, so text
  // larger than the box runs over it.
  DrawTexture(image.texture, nullptr, {std::round(x), std::round(y), float(image.width), float(image.height)},
              color);
  return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

void Graphics::DrawPolyline(const std::vector<Vec2>& points, float width, Color color) {
  if (points.size() < 2 || width <= 0 || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex>& vertices = lineVertices_;
  // clear keeps the memory, so later lines reuse the buffer.
  vertices.clear();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vec2 a = points[i], b = points[i + 1];
    Vec2 d = (b - a).Normalized();
    // Two equal points have no direction to widen the line across, so that segment is left out.
    if (d == Vec2{}) continue;
    Vec2 n = Vec2{-d.y, d.x} * (width / 2);
    // Segments overlap by half the width so corners close.
    a -= d * (i == 0 ? 0 : width / 2);
    // At width 4, (0,0) to (10,0) spans y -2 to 2. A next segment down to (10,10) starts at y -2
    // instead of 0, which fills the outer corner.
    Vec2 q[4] = {a + n, b + n, b - n, a - n};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back({{q[k].x, q[k].y}, c, {0, 0}});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

// The clip holds for all later drawing until it is replaced, lifted with null, or lifted by Clear.
void Graphics::SetClip(const ScreenRect* r) {
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect clip{static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(r->y)),
                static_cast<int>(std::ceil(r->w)), static_cast<int>(std::ceil(r->h))};
  SDL_RenderSetClipRect(renderer_, &clip);
}

std::string Graphics::SavePng(const std::string& file) {
  Vec2 size = Size();
  // Offscreen, the surface already is the picture and stays owned by this object; a window has to
  // be read into a surface made for the purpose, which is freed after writing.
  SDL_Surface* shot = surface_;
  bool owned = false;
  if (!shot) {
    shot = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                          SDL_PIXELFORMAT_ARGB8888);
    owned = true;
    if (!shot ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch))
      return std::string("screen not read: ") + SDL_GetError();
  }
  int rc = IMG_SavePNG(shot, file.c_str());
  if (owned) SDL_FreeSurface(shot);
  // Empty on success, otherwise the reason.
  return rc == 0 ? "" : file + ": not written: " + IMG_GetError();
}

}  // namespace ef
