#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

class GameObject;

// The rewarded-video hub: asks the advertising channel for a video and grants the
// reward it was asked for once the video has been watched. One lives for the run.
// A reward is granted only while a request for it is pending, and only once.
class AdEmpty : public Component {
 public:
  static inline PerEngine<Ref<AdEmpty>> Instance;
  // The wardrobe item being bought; kept after the purchase, as the last one asked for.
  static inline PerEngine<std::string> buyItemName;
  std::function<void()> onRevivi;
  std::function<void()> onBuyExpression;
  Ref<GameObject> EmojisYN;

  void Awake() override;

  // Rewarded video "Revive"; the action runs once when the reward is granted.
  static void Btn_Relive(std::function<void()> revive);
  // Keeps the unlock and asks first, on EmojisYN.
  void Btn_BuyExpression(std::function<void()> unlock);
  void EmojisY();
  void EmojisN();
  // Rewarded video "BuyCustomItem" for a wardrobe item.
  static void Btn_BuyCustomItem(const std::string& item);
  // A rewarded video for any reward name, asked for with the parameter "award".
  void ADShowReward(const std::string& reward);
  // Grants the reward that a watched video names, if a request for it is pending.
  void VideoCall(const std::string& reward);
  void BuyItem();
  void ADShowNative();
  void ADShowNative105();
  void ADShowNative107();
  // Native-ad placement by code; works before the hub exists too.
  static void ShowNativeCode(const std::string& code);

  // The reward whose video is under way; empty when none is.
  static std::string PendingReward();
  // What completes a wardrobe purchase: the wardrobe sets it when it registers.
  static void SetPurchaseCompletion(std::function<void(const std::string& item)> complete);

 private:
  static void RequestVideo(const std::string& reward, const std::string& parameter);
};

}  // namespace ef
