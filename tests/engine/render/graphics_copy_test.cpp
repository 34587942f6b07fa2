/*
 * Draws the same picture through Graphics and through a plain SDL software renderer, then compares
 * the two surfaces pixel by pixel. Both sides get the same background, source part, target, tint
 * and number of draws, so a difference can come only from how Graphics draws. Any change to the
 * drawing on one side has to be made on the other too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/graphics.hpp"

namespace ef {
namespace {

constexpr int kWidth = 160, kHeight = 90;

// A 40×30 picture with colour and alpha changing over it, so any sample taken from
// another place, or blended otherwise, shows.
SDL_Surface* Pattern() {
  // The caller owns the surface and must free it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_ARGB8888);
  // The pitch is in bytes and a pixel takes 4, hence the division. The largest values, such as 39
  // × 6 = 234 for red and 100 + 29 × 5 = 245 for alpha, still fit in 8 bits.
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          SDL_MapRGBA(s->format, static_cast<Uint8>(x * 6), static_cast<Uint8>(y * 8),
                      static_cast<Uint8>(255 - x * 3), static_cast<Uint8>(100 + y * 5));
  return s;
}

// Reads both renderers in one format with rows packed tightly, so the results can be compared as
// plain numbers.
std::vector<Uint32> Pixels(SDL_Renderer* renderer) {
  std::vector<Uint32> pixels(kWidth * kHeight);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
  return pixels;
}

struct CopyCase {
  const char* name;
  ScreenRect target;
  bool part;  // draw only the picture's lower right part
  Color tint;
};

// The offscreen renderer scales a picture that crosses the surface's edge through
// storage of its own; the result must be what the software renderer draws itself.
TEST(GraphicsCopy, ScaledPicturesAcrossTheEdgeLookAsTheSoftwareRendererDrawsThem) {
  // Targets mostly have fractional positions and sizes, so rounding at the edges is tested too.
  // The third one, for example, ends at 190.7 × 112.9 on a surface of 160 × 90.
  const CopyCase cases[] = {
      {"inside, scaled", {10, 10, 61.7f, 44.2f}, false, {1, 1, 1, 1}},
      {"across the left and top edges", {-20.6f, -7.3f, 83.4f, 61.9f}, false, {1, 1, 1, 1}},
      {"across the right and bottom edges", {120.2f, 60.8f, 70.5f, 52.1f}, false, {1, 1, 1, 1}},
      {"larger than the surface", {-30.5f, -20.5f, 230.3f, 140.9f}, false, {1, 1, 1, 1}},
      {"tinted and faded", {-15.5f, 40.5f, 90.1f, 70.3f}, false, {0.5f, 0.8f, 0.3f, 0.6f}},
      {"a part of the picture", {-12.2f, -3.9f, 50.6f, 41.3f}, true, {1, 1, 1, 1}},
      {"unscaled across the edge", {-10, -5, 40, 30}, false, {1, 1, 1, 1}},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    // Opened anew for each case, so the first draw finds no storage left by an earlier case and
    // the second finds what the first one left.
    auto graphics = Graphics::OpenOffscreen(kWidth, kHeight, error);
    ASSERT_TRUE(graphics) << error;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* reference = SDL_CreateSoftwareRenderer(screen);
    ASSERT_TRUE(reference) << SDL_GetError();
    SDL_Surface* pattern = Pattern();
    SDL_Texture* ours = SDL_CreateTextureFromSurface(graphics->sdl(), pattern);
    SDL_Texture* theirs = SDL_CreateTextureFromSurface(reference, pattern);
    SDL_SetTextureBlendMode(ours, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(theirs, SDL_BLENDMODE_BLEND);
    // Reaches exactly to the picture's corner: 12 + 28 = 40 and 9 + 21 = 30.
    const SDL_Rect part{12, 9, 28, 21};

    graphics->Clear({0.2f, 0.3f, 0.4f, 1});
    graphics->DrawTexture(ours, c.part ? &part : nullptr, c.target, c.tint);
    // Twice, so the kept storage is used again.
    graphics->DrawTexture(ours, c.part ? &part : nullptr, c.target, c.tint);
    // The same background as above in 8 bits: 0.2, 0.3 and 0.4 of 255, with 76.5 rounded up to 77.
    SDL_SetRenderDrawColor(reference, 51, 77, 102, 255);
    SDL_RenderClear(reference);
    SDL_Color tint = ToSdl(c.tint);
    SDL_SetTextureColorMod(theirs, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(theirs, tint.a);
    SDL_FRect target{c.target.x, c.target.y, c.target.w, c.target.h};
    SDL_RenderCopyF(reference, theirs, c.part ? &part : nullptr, &target);
    // The picture is partly transparent, so a second draw changes the colours again and the
    // reference needs it as well.
    SDL_RenderCopyF(reference, theirs, c.part ? &part : nullptr, &target);

    std::vector<Uint32> got = Pixels(graphics->sdl()), want = Pixels(reference);
    int differing = 0;
    // Counts the pixels that are not exactly equal; no tolerance is allowed.
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != want[i];
    EXPECT_EQ(differing, 0);
    // Two blank surfaces would also be equal, so at least one pixel must differ from the first.
    EXPECT_LT(std::count(got.begin(), got.end(), got.front()), static_cast<long>(got.size()))
        << "the picture was drawn";

    // Textures go before their renderers, since destroying a renderer also frees its textures. The
    // screen goes after the renderer that draws into it.
    SDL_DestroyTexture(ours);
    SDL_DestroyTexture(theirs);
    SDL_FreeSurface(pattern);
    SDL_DestroyRenderer(reference);
    SDL_FreeSurface(screen);
  }
}

}  // namespace
}  // namespace ef
