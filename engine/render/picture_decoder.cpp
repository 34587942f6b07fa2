#include "engine/render/picture_decoder.hpp"

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

namespace ef {
namespace {

unsigned Byte(std::string_view b, size_t i) { return static_cast<unsigned char>(b[i]); }
unsigned Be16(std::string_view b, size_t i) { return Byte(b, i) << 8 | Byte(b, i + 1); }
unsigned long Be32(std::string_view b, size_t i) {
  return static_cast<unsigned long>(Be16(b, i)) << 16 | Be16(b, i + 2);
}

PictureHeader PngHeader(std::string_view b) {
  // The signature, then the IHDR chunk: its length, its name, width and height.
  if (b.size() < 24 || b.substr(0, 8) != "\x89PNG\r\n\x1a\n" || b.substr(12, 4) != "IHDR") return {};
  unsigned long w = Be32(b, 16), h = Be32(b, 20);
  if (w > 0x7fffffff || h > 0x7fffffff) return {};
  return {PictureKind::Png, static_cast<int>(w), static_cast<int>(h)};
}

bool IsStartOfFrame(unsigned marker) {
  // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureHeader JpegHeader(std::string_view b) {
  if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return {};
  // Walks the segments up to the frame header, which holds the size.
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (Byte(b, i) != 0xFF) return {};
    unsigned marker = Byte(b, i + 1);
    if (marker == 0xFF) {  // a fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return {};  // the image ends, or its data starts, before a frame
    size_t length = Be16(b, i + 2);
    if (length < 2) return {};
    if (IsStartOfFrame(marker)) {
      if (length < 7 || i + 9 > b.size()) return {};
      return {PictureKind::Jpeg, static_cast<int>(Be16(b, i + 7)), static_cast<int>(Be16(b, i + 5))};
    }
    i += 2 + length;
  }
  return {};
}

}  // namespace

PictureHeader ReadPictureHeader(std::string_view bytes) {
  if (auto png = PngHeader(bytes); png.kind != PictureKind::None) return png;
  return JpegHeader(bytes);
}

SurfacePtr DecodePicture(std::string_view bytes, const std::string& address, const PictureLimits& limits,
                         std::string& error) {
  if (bytes.size() > limits.maxBytes) {
    error = fmt::format("{}: the picture is {} bytes, more than the {} allowed", address, bytes.size(),
                        limits.maxBytes);
    return nullptr;
  }
  PictureHeader header = ReadPictureHeader(bytes);
  if (header.kind == PictureKind::None) {
    error = fmt::format("{}: the reply is not a PNG or JPEG picture", address);
    return nullptr;
  }
  if (header.width <= 0 || header.height <= 0 || header.width > limits.maxSide ||
      header.height > limits.maxSide) {
    error = fmt::format("{}: the picture declares {}x{} pixels; at most {}x{} are shown", address,
                        header.width, header.height, limits.maxSide, limits.maxSide);
    return nullptr;
  }
  // Decoded by the loader of the kind its header names and by no other: the general
  // loaders pick a format by what the bytes look like, and would hand a "JPEG" holding
  // "<svg" to the SVG rasterizer.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SurfacePtr raw(header.kind == PictureKind::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
  SDL_RWclose(rw);
  if (!raw) {
    error = fmt::format("{}: the picture cannot be decoded: {}", address, IMG_GetError());
    return nullptr;
  }
  if (raw->w != header.width || raw->h != header.height) {
    error = fmt::format("{}: the picture decodes to {}x{}, not the {}x{} it declares", address, raw->w,
                        raw->h, header.width, header.height);
    return nullptr;
  }
  SurfacePtr picture(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!picture) error = fmt::format("{}: the picture cannot be converted: {}", address, SDL_GetError());
  return picture;
}

}  // namespace ef
