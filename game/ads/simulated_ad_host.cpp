#include "game/ads/simulated_ad_host.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/templates.hpp"
#include "game/ads/ad_overlay.hpp"

namespace ef {

void SimulatedAdHost::ShowRewardedVideo(const std::string& operation, const std::string& reward,
                                        std::function<void(bool watched)> done) {
  LogDebug("ad channel: {} {}", operation, reward);
  GameObject* overlay = InstantiateTemplate("UI/AdOverlay");
  auto* video = overlay ? overlay->GetComponent<AdOverlay>() : nullptr;
  if (!video) {
    LogError("the rewarded video overlay is missing; the video counts as not watched");
    done(false);
    return;
  }
  video->done = std::move(done);
}

void SimulatedAdHost::Request(const std::string& operation, const std::string& parameter) {
  LogDebug("ad channel: {} {}", operation, parameter);
}

}  // namespace ef
