/*
 * Hands the component types of the advertising screens to one registry, then names the classes
 * whose static state has to be reset. The two lists differ: AdBridge and ConstantSdk are named for
 * the reset but not as components, while AdEmpty, AdAndroidMessage and Type2Control stand in both.
 */
#include "game/ads/register_ads.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterAds(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, AdEmpty);
  EF_REGISTER_COMPONENT(registry, AdAndroidMessage);
  EF_REGISTER_COMPONENT(registry, AdOverlay);
  EF_REGISTER_COMPONENT(registry, InfoADScripts);
  EF_REGISTER_COMPONENT(registry, EasyIconshow3);
  EF_REGISTER_COMPONENT(registry, EasyIconshow);
  EF_REGISTER_COMPONENT(registry, EasyIconshow1);
  EF_REGISTER_COMPONENT(registry, moreGame);
  EF_REGISTER_COMPONENT(registry, itemMoreGame);
  EF_REGISTER_COMPONENT(registry, Type3Control);
  EF_REGISTER_COMPONENT(registry, PromotionList);
  EF_REGISTER_COMPONENT(registry, Type1Control);
  EF_REGISTER_COMPONENT(registry, Type2Control);
  EF_REGISTER_COMPONENT(registry, ImageLoader);
  EF_REGISTER_COMPONENT(registry, link);
  EF_REGISTER_COMPONENT(registry, ADiconshow);
  EF_REGISTER_COMPONENT(registry, NewsFeed);
  EF_REGISTER_COMPONENT(registry, CheckVersion);
  EF_REGISTER_COMPONENT(registry, PushMessages);
  // A class that keeps statics needs a line here besides its component line; Type2Control, for
  // one, holds its ObjLoadProfile list in a static.
  EF_REGISTER_STATIC_RESET(AdEmpty);
  EF_REGISTER_STATIC_RESET(AdAndroidMessage);
  EF_REGISTER_STATIC_RESET(AdBridge);
  EF_REGISTER_STATIC_RESET(ConstantSdk);
  EF_REGISTER_STATIC_RESET(Type2Control);
}

}  // namespace ef
