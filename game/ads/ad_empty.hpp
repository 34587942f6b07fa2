#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

// The rewarded-video hub: asks the advertising channel for a video and grants the
// reward it was asked for once the video has been watched. One lives for the run.
class AdEmpty : public Component {
 public:
  static inline PerEngine<Ref<AdEmpty>> Instance;
  std::function<void()> onRevivi;

  void Awake() override;

  // Rewarded video "Revive"; the action runs once when the reward is granted.
  static void Btn_Relive(std::function<void()> revive);
  // Grants the reward that a watched video names.
  void VideoCall(const std::string& reward);
  void ADShowNative();
  void ADShowNative105();
  void ADShowNative107();
  // Native-ad placement by code; works before the hub exists too.
  static void ShowNativeCode(const std::string& code);
};

}  // namespace ef
