#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ef {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// How large a picture from outside may be. The sides are checked against what the file
// declares before a single pixel is decoded, so a small file cannot unpack into a huge one.
struct PictureLimits {
  size_t maxBytes = 2 << 20;
  int maxSide = 4096;
};

enum class PictureKind { None, Png, Jpeg };

struct PictureHeader {
  PictureKind kind = PictureKind::None;
  int width = 0, height = 0;
};

// The kind and size a PNG or JPEG declares; kind None when the bytes are neither or
// the header is cut short.
PictureHeader ReadPictureHeader(std::string_view bytes);

// Decodes PNG or JPEG bytes fetched from `address` into a 32-bit ARGB surface. Anything
// else (an error page, SVG, a broken or oversized file) gives null, with `error` naming
// the address and the reason.
SurfacePtr DecodePicture(std::string_view bytes, const std::string& address, const PictureLimits& limits,
                         std::string& error);

}  // namespace ef
