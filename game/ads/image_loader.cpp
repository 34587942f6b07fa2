/*
 * Downloads pictures into the texture cache and shows one as a logo. FetchPicture turns an address
 * into a cache key, which ImageLoader::Start sets as the sprite of its Image.
 */
#include "game/ads/image_loader.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/render/graphics.hpp"
#include "engine/ui/image.hpp"
#include "engine/web/web_system.hpp"
#include "game/ads/outside_config.hpp"

namespace ef {

void FetchPicture(const std::string& url, std::function<void(const std::string& key)> done) {
  WebClient* web = WebSystem::Current();
  if (!web || url.empty()) return;
  web->Get(PictureRequest(url), [done = std::move(done)](const WebReply& reply) {
    if (!reply.ok) {
      LogError("{}", reply.error);
      return;
    }
    Graphics* screen = Graphics::Current();
    if (!screen) {
      LogError("{}: there is no screen to show the picture on", reply.url);
      return;
    }
    // An empty key means the cache did not take the picture, so `done` is skipped.
    std::string key = screen->Textures().AddDownloaded(reply.url, reply.body, Outside().pictures);
    if (!key.empty()) done(key);
  });
}

void ImageLoader::Start() {
  // Only red, green and blue change; the alpha set in the scene is kept here and in the callback.
  if (thisRenderer) thisRenderer->color = {1, 0, 0, thisRenderer->color.a};
  LogDebug("Loading ....");
  Ref<ImageLoader> self(this);
  FetchPicture(url.empty() ? Outside().logo : url, [self](const std::string& key) {
    if (!self || !self->thisRenderer) return;
    LogDebug("Loaded");
    Image& logo = *self->thisRenderer;
    logo.color = {1, 1, 1, logo.color.a};
    logo.sprite = key;
  });
}

EF_COMPONENT(ImageLoader) {
  t.Field("url", &ImageLoader::url).Field("thisRenderer", &ImageLoader::thisRenderer);
}

}  // namespace ef
