/*
 * Answers requests for a rewarded video without real advertising. Each request is recorded, then
 * either fails at once or opens an overlay whose reply reaches the caller's callback through
 * AdBridge::VideoFinished. The callback may therefore run before ShowRewardedVideo returns, or
 * later when the overlay reports its end.
 */
#include "game/ads/simulated_ad_host.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/templates.hpp"
#include "game/ads/ad_overlay.hpp"

namespace ef {

std::optional<SimulatedAdHost::Forced> SimulatedAdHost::ParseOutcome(const std::string& word) {
  if (word == "finished") return Forced::Finished;
  if (word == "skipped") return Forced::Skipped;
  if (word == "failed") return Forced::Failed;
  return std::nullopt;
}

void SimulatedAdHost::ShowRewardedVideo(const std::string& operation, const std::string& reward,
                                        std::function<void(bool watched)> done) {
  // Recorded before the outcome is known, so a failed or missing video still appears among the
  // requests.
  requests.push_back({operation, reward});
  LogDebug("simulated ad host: {} {} (no real advertising is shown)", operation, reward);
  if (forced_ == Forced::Failed) {
    LogDebug("simulated ad host: no video available");
    done(AdBridge::VideoFinished("error: no video available"));
    return;
  }
  GameObject* overlay = InstantiateTemplate("UI/AdOverlay");
  auto* video = overlay ? overlay->GetComponent<AdOverlay>() : nullptr;
  if (!video) {
    LogError("the rewarded video overlay is missing; the video counts as not watched");
    done(false);
    return;
  }
  if (forced_ == Forced::Skipped) video->skipAfter = 1;
  // The callback moves into the overlay, which now owns it; this function must not call it
  // afterwards.
  video->done = [done = std::move(done)](const std::string& reply) {
    LogDebug("simulated ad host: the video ended: {}", reply);
    done(AdBridge::VideoFinished(reply));
  };
}

}  // namespace ef
