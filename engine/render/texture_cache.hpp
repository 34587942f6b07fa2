#pragma once

#include <SDL2/SDL.h>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"
#include "engine/render/picture_decoder.hpp"
#include "engine/render/recent_textures.hpp"

namespace ef {

// Pictures from assets/art by path without extension ("ui/panel" is art/ui/panel.svg or
// .png). An SVG is rasterized once for each size it is drawn at, so it stays sharp;
// sizes not drawn for a while are dropped. A missing picture is reported once.
// Pictures downloaded from the web are kept beside them under keys of their own.
class TextureCache {
 public:
  // The key a picture downloaded from `address` is kept under. It holds "://", which no
  // asset path can (FindAsset refuses empty segments), so a download never stands in
  // for a picture of the game's own.
  static std::string DownloadedKey(const std::string& address) { return "web:" + address; }
  static bool IsDownloadedKey(std::string_view key) { return key.starts_with("web:"); }

  // Decodes a downloaded PNG or JPEG and keeps it under DownloadedKey(address), replacing
  // an earlier download of that address; the key to show it by, or "" with the reason
  // logged. Only the most recent downloads are kept (kMaxDownloaded, kDownloadedPixels).
  std::string AddDownloaded(const std::string& address, std::string_view bytes, const PictureLimits& limits);
  bool Has(const std::string& key) const;
  static constexpr size_t kMaxDownloaded = 32;
  static constexpr long long kDownloadedPixels = 2LL * 4096 * 4096;

  void Attach(SDL_Renderer* renderer) { renderer_ = renderer; }
  void Clear();

  // The picture's own size in pixels; 0×0 when it is missing.
  Vec2 NativeSize(const std::string& path);
  // The picture covering width×height pixels, keeping its proportions (a PNG comes at
  // its own size); width or height 0 means the picture's own size.
  Picture Get(const std::string& path, int width = 0, int height = 0);
  // The picture as nine pieces on exactly width×height pixels, made once for that size:
  // rasterized at `zoom` times its own size, with `border` of its own pixels at each
  // edge kept unstretched (panels, pill buttons). Drawing it is then a plain copy.
  Picture Sliced(const std::string& path, float zoom, float border, int width, int height);
  void EndFrame() { sized_.EndFrame(); }
  size_t Count() const { return sized_.Count(); }

 private:
  struct Source {
    bool missing = false;
    bool svg = false;
    std::string text;    // the SVG document
    SurfacePtr decoded;  // a downloaded picture
    int width = 0, height = 0;
  };
  void DropOldestDownload();
  Source& Load(const std::string& path);
  SDL_Surface* Rasterize(const Source& source, const std::string& path, int width, int height) const;

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::string, Source> sources_;
  std::deque<std::string> downloaded_;  // oldest first
  long long downloadedPixels_ = 0;
  std::string key_;  // the key being looked up, kept so that a look-up allocates nothing
  RecentTextures sized_;
};

}  // namespace ef
