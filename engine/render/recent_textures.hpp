#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>

namespace ef {

// A texture made on the GPU side and its size in pixels.
struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  explicit operator bool() const { return texture != nullptr; }
};

// Textures by key, kept while they are drawn and destroyed once they have not been
// for a while (120 frames), so the sizes and texts of a screen left behind go away.
class RecentTextures {
 public:
  RecentTextures() = default;
  RecentTextures(const RecentTextures&) = delete;
  RecentTextures& operator=(const RecentTextures&) = delete;
  ~RecentTextures() { Clear(); }

  // The texture kept under `key`, now counted as used this frame; empty when none is.
  Picture Find(const std::string& key);
  // Makes a blended texture of `surface` and keeps it under `key`. The surface is freed;
  // a null surface, or one the renderer cannot take, gives an empty picture.
  Picture Keep(SDL_Renderer* renderer, const std::string& key, SDL_Surface* surface);
  // Destroys the texture kept under `key`, if any.
  void Forget(const std::string& key);
  // Counts a frame and drops the textures not used for too long.
  void EndFrame();
  void Clear();
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Picture picture;
    long lastUsed = 0;
  };
  std::unordered_map<std::string, Entry> entries_;
  long frame_ = 0;
};

}  // namespace ef
