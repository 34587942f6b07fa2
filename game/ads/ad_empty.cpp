#include "game/ads/ad_empty.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/ad_notices.hpp"

namespace ef {

void AdEmpty::Awake() {
  LogDebug("awake()...");
  if (Instance && Instance.get() != this) {
    LogDebug("销毁自身");
    Destroy(gameObject());
    return;
  }
  Instance = this;
  DontDestroyOnLoad(gameObject());
  LogDebug("赋值自身instance");
}

void AdEmpty::Btn_Relive(std::function<void()> revive) {
  if (Instance) Instance->onRevivi = std::move(revive);
  AdBridge::ShowVideo("Revive", [](bool watched) {
    if (!watched) {
      AdBridge::ShowAlert(AdNotices::VideoFailed());
      return;
    }
    if (Instance) Instance->VideoCall("Revive");
    AdBridge::ShowAlert(AdNotices::VideoWatched());
  });
}

void AdEmpty::VideoCall(const std::string& reward) {
  if (reward == "Revive" && onRevivi) {
    auto revive = std::move(onRevivi);
    onRevivi = nullptr;
    revive();
  }
}

void AdEmpty::ADShowNative() { ShowNativeCode("101"); }
void AdEmpty::ADShowNative105() { ShowNativeCode("105"); }
void AdEmpty::ADShowNative107() { ShowNativeCode("107"); }

void AdEmpty::ShowNativeCode(const std::string& code) { AdBridge::ShowNative(code); }

EF_STATIC_RESET(AdEmpty) { AdEmpty::Instance = nullptr; }

EF_COMPONENT(AdEmpty) {
  t.Op("ADShowNative", &AdEmpty::ADShowNative)
      .Op("ADShowNative105", &AdEmpty::ADShowNative105)
      .Op("ADShowNative107", &AdEmpty::ADShowNative107)
      .Op("VideoCall", &AdEmpty::VideoCall);
}

}  // namespace ef
