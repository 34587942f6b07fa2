#include "engine/render/graphics.hpp"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

namespace ef {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp(v, 0, 1) * 255)); }

void Tint(SDL_Texture* texture, Color c) {
  SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(texture, Byte(c.a));
}

}  // namespace

SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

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
  if (!g->renderer_) g->renderer_ = SDL_CreateRenderer(g->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!g->renderer_) {
    error = std::string("renderer not made: ") + SDL_GetError();
    return nullptr;
  }
  g->textures_.Attach(g->renderer_);
  g->texts_.Attach(g->renderer_);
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
  if (current_ == this) current_ = nullptr;
  textures_.Clear();
  texts_.Clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

Vec2 Graphics::Size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Graphics::Clear(Color c) {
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
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_FRect f{r.x, r.y, r.w, r.h};
  SDL_RenderFillRectF(renderer_, &f);
}

void Graphics::DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const ScreenRect& r, Color tint) {
  if (!texture || r.w <= 0 || r.h <= 0) return;
  Tint(texture, tint);
  SDL_FRect f{r.x, r.y, r.w, r.h};
  SDL_RenderCopyF(renderer_, texture, source, &f);
}

void Graphics::DrawPiece(SDL_Texture* texture, const SDL_Rect& source, const Placement& at,
                         const ScreenRect& local, Color tint) {
  if (!texture || local.w <= 0 || local.h <= 0) return;
  Vec2 offset{local.x + local.w / 2, local.y + local.h / 2};
  if (at.mirrored) offset.x = -offset.x;
  float rad = at.angle * kDegToRad, c = std::cos(rad), s = std::sin(rad);
  Vec2 center = at.center + Vec2{offset.x * c - offset.y * s, offset.x * s + offset.y * c};
  SDL_FRect f{center.x - local.w / 2, center.y - local.h / 2, local.w, local.h};
  Tint(texture, tint);
  if (at.angle == 0 && !at.mirrored) {
    SDL_RenderCopyF(renderer_, texture, &source, &f);
    return;
  }
  SDL_RenderCopyExF(renderer_, texture, &source, &f, at.angle, nullptr,
                    at.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

Vec2 Graphics::DrawText(std::string_view text, const TextStyle& style, const ScreenRect& box, Color color) {
  Picture image = texts_.Get(text, style);
  if (!image) return {};
  int column = static_cast<int>(style.anchor) % 3, row = static_cast<int>(style.anchor) / 3;
  float x = column == 0   ? box.x
            : column == 1 ? box.x + (box.w - image.width) / 2
                          : box.x + box.w - image.width;
  float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - image.height) / 2 : box.y + box.h - image.height;
  DrawTexture(image.texture, nullptr, {std::round(x), std::round(y), float(image.width), float(image.height)},
              color);
  return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

void Graphics::DrawPolyline(const std::vector<Vec2>& points, float width, Color color) {
  if (points.size() < 2 || width <= 0 || color.a <= 0) return;
  SDL_Color c = ToSdl(color);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve((points.size() - 1) * 6);
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vec2 a = points[i], b = points[i + 1];
    Vec2 d = (b - a).Normalized();
    if (d == Vec2{}) continue;
    Vec2 n = Vec2{-d.y, d.x} * (width / 2);
    // Segments overlap by half the width so corners close.
    a -= d * (i == 0 ? 0 : width / 2);
    Vec2 q[4] = {a + n, b + n, b - n, a - n};
    for (int k : {0, 1, 2, 0, 2, 3}) vertices.push_back({{q[k].x, q[k].y}, c, {0, 0}});
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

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
  return rc == 0 ? "" : file + ": not written: " + IMG_GetError();
}

}  // namespace ef
