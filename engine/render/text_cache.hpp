#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/text_layout.hpp"

namespace ef {

struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  explicit operator bool() const { return texture != nullptr; }
};

// Laid-out text rendered white into textures (tinted when drawn), kept while it is
// drawn and dropped a while after it is not.
class TextCache {
 public:
  TextCache() = default;
  TextCache(const TextCache&) = delete;
  ~TextCache() { Clear(); }
  void Attach(SDL_Renderer* renderer) { renderer_ = renderer; }
  void Clear();
  TextImage Get(std::string_view text, const TextStyle& style);
  void EndFrame();

 private:
  struct Entry {
    TextImage image;
    long lastUsed = 0;
  };
  SDL_Surface* Render(const TextLayout& layout, const TextStyle& style) const;

  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<std::string, Entry> entries_;
  long frame_ = 0;
};

}  // namespace ef
