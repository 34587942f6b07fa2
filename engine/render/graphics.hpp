#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/text_cache.hpp"
#include "engine/render/texture_cache.hpp"

namespace ef {

// A rectangle in screen pixels, y down.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  ScreenRect Intersect(const ScreenRect& o) const;
};

// Where a picture lands on screen: its centre, pixels per local unit along its own axes,
// its turn (degrees, clockwise on screen) and whether it is mirrored.
struct Placement {
  Vec2 center;
  Vec2 scale{1, 1};
  float angle = 0;
  bool mirrored = false;
};

// The drawing surface: a resizable window with vsync, or an offscreen software
// surface for headless runs and screenshots. One is current at a time.
class Graphics {
 public:
  ~Graphics();
  static std::unique_ptr<Graphics> OpenWindow(const std::string& title, int width, int height,
                                              std::string& error);
  static std::unique_ptr<Graphics> OpenOffscreen(int width, int height, std::string& error);
  static Graphics* Current() { return current_; }

  Vec2 Size() const;
  bool IsWindow() const { return window_ != nullptr; }
  SDL_Renderer* sdl() const { return renderer_; }
  TextureCache& Textures() { return textures_; }
  TextCache& Texts() { return texts_; }

  void Clear(Color color);
  void Present();
  void ToggleFullscreen();
  // Forgets pictures and texts that were not drawn for a while.
  void EndFrame();

  void FillRect(const ScreenRect& rect, Color color);
  void DrawTexture(SDL_Texture* texture, const SDL_Rect* source, const ScreenRect& target, Color tint);
  // Draws the part `source` of a texture onto `local` (pixels from the placement's centre,
  // before turning and mirroring), so tiles and slices of one picture turn together.
  void DrawPiece(SDL_Texture* texture, const SDL_Rect& source, const Placement& at, const ScreenRect& local,
                 Color tint);
  // Text placed in a box by the style's anchor; returns the size it took.
  Vec2 DrawText(std::string_view text, const TextStyle& style, const ScreenRect& box, Color color);
  void DrawPolyline(const std::vector<Vec2>& points, float width, Color color);
  // Limits drawing to a rectangle; nullptr lifts the limit.
  void SetClip(const ScreenRect* rect);
  // Writes what is on screen as PNG; returns "" or what went wrong.
  std::string SavePng(const std::string& file);

 private:
  Graphics() = default;
  void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target);
  // A target texture of this format at least width×height, made again only to grow.
  bool ReadyScratch(Uint32 format, int width, int height);

  static inline Graphics* current_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool fullscreen_ = false;
  SDL_Texture* scratch_ = nullptr;  // for the software renderer's scaled copies across the edge
  Uint32 scratchFormat_ = 0;
  int scratchWidth_ = 0, scratchHeight_ = 0;
  std::vector<SDL_Vertex> lineVertices_;  // the triangles of the line being drawn, kept for the next
  TextureCache textures_;
  TextCache texts_;
};

// The output size in pixels; the 1280×720 reference when nothing is open.
Vec2 ScreenSize();

SDL_Color ToSdl(Color c);

}  // namespace ef
