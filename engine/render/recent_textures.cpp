/*
 * Keeps textures under string keys and ages them by a frame counter. Finding or keeping a texture
 * stamps it with the current frame; EndFrame advances the counter and destroys those whose stamp
 * is too old.
 */
#include "engine/render/recent_textures.hpp"

namespace ef {
namespace {

constexpr long kKeepFrames = 120;

}  // namespace

Picture RecentTextures::Find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return {};
  it->second.lastUsed = frame_;
  return it->second.picture;
}

Picture RecentTextures::Keep(SDL_Renderer* renderer, const std::string& key, SDL_Surface* surface) {
  if (!surface) return {};
  Picture picture{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
  // Freed only after its size has been read, and before the check, so a failed texture does not
  // leak it.
  SDL_FreeSurface(surface);
  if (!picture) return {};
  SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
  entries_[key] = {picture, frame_};
  return picture;
}

void RecentTextures::Forget(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  SDL_DestroyTexture(it->second.picture.texture);
  entries_.erase(it);
}

void RecentTextures::EndFrame() {
  ++frame_;
  std::erase_if(entries_, [this](auto& item) {
    // A texture last used in frame 10 survives frame 130 and goes in 131.
    if (frame_ - item.second.lastUsed <= kKeepFrames) return false;
    SDL_DestroyTexture(item.second.picture.texture);
    return true;
  });
}

void RecentTextures::Clear() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.picture.texture);
  entries_.clear();
}

}  // namespace ef
