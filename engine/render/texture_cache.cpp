/*
 * Loads each picture source once and turns it into textures at the sizes asked for. Get and Sliced
 * both go through Load for the source, build a key from path and size in key_, and call Rasterize
 * only when sized_ has nothing under that key. Downloads enter through AddDownloaded instead and
 * share the sources_ map under prefixed keys. The downloaded_ queue and the downloadedPixels_
 * total must change together with their entries in sources_, or the limits stop matching what is
 * held.
 */
#include "engine/render/texture_cache.hpp"

#include <SDL2/SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/log.hpp"
#include "engine/resources/assets.hpp"

namespace ef {
namespace {

constexpr int kMaxSide = 4096;

// Continuous zooms would rasterize at every frame; larger sizes step by 8 pixels.
int Quantize(int side) {
  // Rounds up, so a picture is not made smaller than asked: 64 stays 64, 65 becomes 72. The limit
  // is itself a multiple of 8, so rounding cannot go past it.
  side = std::clamp(side, 1, kMaxSide);
  return side <= 64 ? side : (side + 7) / 8 * 8;
}

}  // namespace

void TextureCache::Clear() {
  sized_.Clear();
  sources_.clear();
  downloaded_.clear();
  downloadedPixels_ = 0;
}

std::string TextureCache::AddDownloaded(const std::string& address, std::string_view bytes,
                                        const PictureLimits& limits) {
  std::string error;
  SurfacePtr picture = DecodePicture(bytes, address, limits, error);
  if (!picture) {
    LogError("{}", error);
    return {};
  }
  std::string key = DownloadedKey(address);
  if (auto it = std::find(downloaded_.begin(), downloaded_.end(), key); it != downloaded_.end()) {
    // A fresh copy of the same address replaces the old one and its sized texture.
    const Source& old = sources_[key];
    // The old size has to be read here, before the entry is overwritten below; otherwise the total
    // would lose track of what was counted for it.
    downloadedPixels_ -= static_cast<long long>(old.width) * old.height;
    // Get draws a picture that is not an SVG at its own size, so this text must be spelled exactly
    // as Get spells its key.
    sized_.Forget(fmt::format("{}@{}x{}", key, old.width, old.height));
    downloaded_.erase(it);
  }
  long long pixels = static_cast<long long>(picture->w) * picture->h;
  // Room is made before the new picture is added, so it cannot be dropped by its own arrival. When
  // the queue runs empty the loop ends, so a picture larger than the whole pixel budget is still
  // kept, alone.
  while (!downloaded_.empty() &&
         (downloaded_.size() >= kMaxDownloaded || downloadedPixels_ + pixels > kDownloadedPixels))
    DropOldestDownload();
  Source& source = sources_[key];
  source = Source{};
  source.width = picture->w;
  source.height = picture->h;
  source.decoded = std::move(picture);
  downloaded_.push_back(key);
  downloadedPixels_ += pixels;
  return key;
}

// Needs a non-empty queue. The key is moved out before the pop, and the sizes are read before the
// source is erased, because both the total and the texture key depend on them.
void TextureCache::DropOldestDownload() {
  std::string key = std::move(downloaded_.front());
  downloaded_.pop_front();
  auto it = sources_.find(key);
  if (it == sources_.end()) return;
  downloadedPixels_ -= static_cast<long long>(it->second.width) * it->second.height;
  sized_.Forget(fmt::format("{}@{}x{}", key, it->second.width, it->second.height));
  sources_.erase(it);
}

// Looks only at what is already loaded: an asset that nothing has drawn or measured yet gives
// false, even if its file exists.
bool TextureCache::Has(const std::string& key) const {
  auto it = sources_.find(key);
  return it != sources_.end() && !it->second.missing;
}

TextureCache::Source& TextureCache::Load(const std::string& path) {
  auto it = sources_.find(path);
  if (it != sources_.end()) return it->second;
  if (IsDownloadedKey(path)) {
    // Not arrived yet, or dropped: drawn as nothing, and looked for again next time.
    static Source notYet = [] {
      Source s;
      s.missing = true;
      return s;
    }();
    return notYet;
  }
  // The entry is made before the file is looked for, so a failure is remembered as missing and
  // later calls neither search the disk nor log again.
  Source& source = sources_[path];
  auto file = FindAsset(path, {"art"}, {".svg", ".png", ""});
  auto text = file ? ReadFile(*file) : std::nullopt;
  if (!text) {
    LogError("picture \"{}\" not found under art/", path);
    source.missing = true;
    return source;
  }
  source.svg = file->extension() == ".svg";
  // Decoded here only to learn the size and to prove that it is a picture; the surface is freed
  // below. The final 1 makes SDL_image close the stream.
  SDL_Surface* surface = IMG_Load_RW(SDL_RWFromConstMem(text->data(), static_cast<int>(text->size())), 1);
  if (!surface) {
    LogError("{}: not a picture: {}", file->string(), IMG_GetError());
    source.missing = true;
    return source;
  }
  source.width = surface->w;
  source.height = surface->h;
  SDL_FreeSurface(surface);
  // Moved only now, because the stream above read straight from this string's memory. Other
  // formats keep no bytes and are read from disk again by Rasterize.
  if (source.svg) source.text = std::move(*text);
  return source;
}

Vec2 TextureCache::NativeSize(const std::string& path) {
  const Source& s = Load(path);
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Picture TextureCache::Get(const std::string& path, int width, int height) {
  Source& source = Load(path);
  if (source.missing || !renderer_) return {};
  if (!source.svg || width <= 0 || height <= 0) {
    width = source.width;
    height = source.height;
  } else {
    // Cover the box: the larger of the two scales, since the rasterizer keeps proportions.
    float scale =
        std::max(static_cast<float>(width) / source.width, static_cast<float>(height) / source.height);
    // A 100×50 SVG asked to cover 150×100 has scales 1.5 and 2; the larger gives 200×100, and
    // rounding makes the key and raster size 200×104.
    width = Quantize(static_cast<int>(std::ceil(source.width * scale)));
    height = Quantize(static_cast<int>(std::ceil(source.height * scale)));
  }
  key_.clear();
  fmt::format_to(std::back_inserter(key_), "{}@{}x{}", path, width, height);
  if (Picture kept = sized_.Find(key_)) return kept;
  return sized_.Keep(renderer_, key_, Rasterize(source, path, width, height));
}

SDL_Surface* TextureCache::Rasterize(const Source& source, const std::string& path, int width,
                                     int height) const {
  // The caller owns the surface it gets (Sliced frees it), so a download hands out a copy and
  // keeps its decoded original for later sizes.
  if (source.decoded) return SDL_DuplicateSurface(source.decoded.get());
  if (!source.svg) {
    auto file = FindAsset(path, {"art"}, {".png", ""});
    return file ? IMG_Load(file->string().c_str()) : nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(source.text.data(), static_cast<int>(source.text.size()));
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  // The sized SVG loader does not close its stream, unlike the IMG_Load_RW call in Load, so it is
  // closed here.
  SDL_RWclose(rw);
  return surface;
}

Picture TextureCache::Sliced(const std::string& path, float zoom, float border, int width, int height) {
  Source& source = Load(path);
  if (source.missing || !renderer_ || zoom <= 0) return {};
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  key_.clear();
  // The "#" part keeps these apart from the plain textures of Get, and zoom and border are
  // included because they change the pixels at the same final size.
  fmt::format_to(std::back_inserter(key_), "{}#{:f}/{:f}@{}x{}", path, zoom, border, width, height);
  if (Picture kept = sized_.Find(key_)) return kept;
  SDL_Surface* raw = Rasterize(source, path, static_cast<int>(std::ceil(source.width * zoom)),
                               static_cast<int>(std::ceil(source.height * zoom)));
  if (!raw) return {};
  SDL_Surface* piece = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  SDL_Surface* target =
      piece ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (!target) {
    SDL_FreeSurface(piece);
    return {};
  }
  SDL_FillRect(target, nullptr, 0);
  // Without this the blit would blend by alpha; the pieces must copy their alpha unchanged onto
  // the cleared target.
  SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
  // At least one middle row and column is left to stretch.
  int b = std::clamp(static_cast<int>(std::lround(border * piece->w / source.width)), 0,
                     (std::min(piece->w, piece->h) - 1) / 2);
  // The border also has to fit the target. A 100×100 source at zoom 2 with border 12 gives b = 24;
  // on a 300×30 target d = 15, so the corners shrink and the middle row, 0 high, is skipped below.
  int d = std::min({b, width / 2, height / 2});
  const int sx[4] = {0, b, piece->w - b, piece->w}, sy[4] = {0, b, piece->h - b, piece->h};
  const int dx[4] = {0, d, width - d, width}, dy[4] = {0, d, height - d, height};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      SDL_Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) SDL_BlitScaled(piece, &src, target, &dst);
    }
  SDL_FreeSurface(piece);
  return sized_.Keep(renderer_, key_, target);
}

}  // namespace ef
