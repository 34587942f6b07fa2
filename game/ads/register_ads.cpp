#include "game/ads/register_ads.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterAds(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, AdEmpty);
  EF_REGISTER_COMPONENT(registry, AdOverlay);
  EF_REGISTER_STATIC_RESET(AdEmpty);
}

}  // namespace ef
