/*
 * Turns a rewarded-video request into a granted reward. RequestVideo remembers the reward's name
 * and asks AdBridge for the video; once watched, the name travels through AdAndroidMessage back to
 * VideoCall, which compares it with the remembered one and runs the matching action. The
 * remembered name and the item being bought are per engine, while the purchase completion belongs
 * to the process and is left alone by the static reset.
 */
#include "game/ads/ad_empty.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "game/ads/ad_android_message.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/ad_notices.hpp"

namespace ef {
namespace {

PerEngine<std::string> pendingReward;

std::function<void(const std::string&)>& PurchaseCompletion() {
  static std::function<void(const std::string&)> complete;
  return complete;
}

}  // namespace

void AdEmpty::Awake() {
  LogDebug("awake()...");
  if (!KeepFirstInstance(Instance, this)) {
    LogDebug("销毁自身");
    return;
  }
  LogDebug("赋值自身instance");
}

// The host sees the parameter, but the reward decides what is granted: ADShowReward("Expression")
// asks the host for "award", and the callback reports "Expression".
void AdEmpty::RequestVideo(const std::string& reward, const std::string& parameter) {
  // Set before the video is asked for, since a host may answer at once and VideoCall would then
  // find no matching name.
  pendingReward = reward;
  AdBridge::ShowVideo(parameter, [reward](bool watched) {
    if (!watched) {
      AdBridge::ShowAlert(AdNotices::VideoFailed());
      return;
    }
    AdAndroidMessage::callMsg(reward);
    AdBridge::ShowAlert(AdNotices::VideoWatched());
  });
}

void AdEmpty::Btn_Relive(std::function<void()> revive) {
  if (Instance) Instance->onRevivi = std::move(revive);
  RequestVideo("Revive", "Revive");
}

void AdEmpty::Btn_BuyExpression(std::function<void()> unlock) {
  onBuyExpression = std::move(unlock);
  if (EmojisYN) EmojisYN->SetActive(true);
}

void AdEmpty::EmojisY() {
  RequestVideo("Expression", "Expression");
  if (EmojisYN) EmojisYN->SetActive(false);
}

void AdEmpty::EmojisN() {
  if (EmojisYN) EmojisYN->SetActive(false);
}

void AdEmpty::Btn_BuyCustomItem(const std::string& item) {
  // Set first, because BuyItem reads it when the reward is granted, which can happen before
  // RequestVideo returns.
  buyItemName = item;
  RequestVideo("BuyCustomItem", "BuyCustomItem");
}

void AdEmpty::ADShowReward(const std::string& reward) { RequestVideo(reward, "award"); }

void AdEmpty::VideoCall(const std::string& reward) {
  // A host message naming a reward nobody asked for (or one already granted) grants nothing.
  if (reward.empty() || pendingReward.Value() != reward) {
    LogError("reward \"{}\" refused: no video for it is pending", reward);
    return;
  }
  // Cleared before the action runs, so a repeated message is refused and an action that requests
  // another video keeps its new name. A matching reward with no action stored is used up without
  // effect.
  pendingReward->clear();
  if (reward == "Revive" && onRevivi) {
    // Taken out before the call, so the action can store a new one through Btn_Relive without
    // losing it.
    auto revive = std::move(onRevivi);
    onRevivi = nullptr;
    revive();
  } else if (reward == "Expression" && onBuyExpression) {
    auto unlock = std::move(onBuyExpression);
    onBuyExpression = nullptr;
    unlock();
  } else if (reward == "BuyCustomItem") {
    BuyItem();
  }
}

void AdEmpty::BuyItem() {
  if (PurchaseCompletion()) PurchaseCompletion()(buyItemName.Value());
}

void AdEmpty::ADShowNative() { ShowNativeCode("101"); }
void AdEmpty::ADShowNative105() { ShowNativeCode("105"); }
void AdEmpty::ADShowNative107() { ShowNativeCode("107"); }

void AdEmpty::ShowNativeCode(const std::string& code) { AdBridge::ShowNative(code); }

std::string AdEmpty::PendingReward() { return pendingReward.Value(); }

void AdEmpty::SetPurchaseCompletion(std::function<void(const std::string&)> complete) {
  PurchaseCompletion() = std::move(complete);
}

EF_STATIC_RESET(AdEmpty) {
  AdEmpty::Instance = nullptr;
  AdEmpty::buyItemName->clear();
  pendingReward->clear();
}

EF_COMPONENT(AdEmpty) {
  t.Field("EmojisYN", &AdEmpty::EmojisYN)
      .Op("ADShowNative", &AdEmpty::ADShowNative)
      .Op("ADShowNative105", &AdEmpty::ADShowNative105)
      .Op("ADShowNative107", &AdEmpty::ADShowNative107)
      .Op("EmojisY", &AdEmpty::EmojisY)
      .Op("EmojisN", &AdEmpty::EmojisN)
      .Op("ADShowReward", &AdEmpty::ADShowReward)
      .Op("VideoCall", &AdEmpty::VideoCall);
}

}  // namespace ef
