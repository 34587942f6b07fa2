#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <string_view>

#include "engine/render/recent_textures.hpp"
#include "engine/render/text_layout.hpp"

namespace ef {

// Laid-out text rendered white into textures (tinted when drawn), kept while it is
// drawn and dropped a while after it is not.
class TextCache {
 public:
  void Attach(SDL_Renderer* renderer) { renderer_ = renderer; }
  void Clear() { images_.Clear(); }
  Picture Get(std::string_view text, const TextStyle& style);
  void EndFrame() { images_.EndFrame(); }

 private:
  SDL_Surface* Render(const TextLayout& layout, const TextStyle& style) const;

  SDL_Renderer* renderer_ = nullptr;
  RecentTextures images_;
  std::string key_;  // the key being looked up, kept so that a look-up allocates nothing
};

}  // namespace ef
