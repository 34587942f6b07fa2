#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <string>
#include <vector>

namespace ef::test {

// The bytes of a width×height picture, as a file server would send them: in stripes of
// colour, or all of one colour (0xRRGGBB) when one is given.
inline std::string EncodedPicture(int width, int height, bool jpeg, long solid = -1) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
          solid >= 0 ? static_cast<Uint32>(0xFF000000 | solid)
                     : SDL_MapRGBA(s->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 5), 200, 255);
  std::vector<char> buffer(4 << 20);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  int failed = jpeg ? IMG_SaveJPG_RW(s, rw, 0, 90) : IMG_SavePNG_RW(s, rw, 0);
  auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return failed ? std::string() : std::string(buffer.data(), static_cast<size_t>(size));
}

inline std::string PngBytes(int width, int height) { return EncodedPicture(width, height, false); }
inline std::string JpegBytes(int width, int height) { return EncodedPicture(width, height, true); }
inline std::string SolidPng(int width, int height, long rgb) {
  return EncodedPicture(width, height, false, rgb);
}

// A real PNG whose header is rewritten to claim another size: a small file that would
// unpack into a huge picture.
inline std::string PngClaiming(int width, int height) {
  std::string bytes = PngBytes(4, 4);
  auto put = [&](size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (24 - 8 * i) & 0xFF);
  };
  put(16, static_cast<unsigned>(width));
  put(20, static_cast<unsigned>(height));
  return bytes;
}

}  // namespace ef::test
