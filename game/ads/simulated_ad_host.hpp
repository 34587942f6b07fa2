#pragma once

#include "game/ads/ad_bridge.hpp"

namespace ef {

// The advertising host of the desktop game: rewarded videos play as a countdown
// overlay ("UI/AdOverlay"); every other request is only logged.
class SimulatedAdHost : public AdHost {
 public:
  void ShowRewardedVideo(const std::string& operation, const std::string& reward,
                         std::function<void(bool watched)> done) override;
  void Request(const std::string& operation, const std::string& parameter) override;
};

}  // namespace ef
