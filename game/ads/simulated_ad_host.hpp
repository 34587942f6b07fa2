#pragma once

#include <optional>
#include <string>

#include "game/ads/ad_bridge.hpp"

namespace ef {

// The advertising host of the desktop game: rewarded videos play in a window marked
// as simulated ("UI/AdOverlay"); every other request is only logged. Requests are
// kept in order for the state dump, as the recording host keeps them.
class SimulatedAdHost : public RecordingAdHost {
 public:
  // What every video does when a test forces it: plays to the end, is skipped by the
  // viewer, or fails on the host's side before any video shows.
  enum class Forced { Finished, Skipped, Failed };
  explicit SimulatedAdHost(std::optional<Forced> forced = std::nullopt) : forced_(forced) {}

  // "finished", "skipped" or "failed"; nullopt for any other word.
  static std::optional<Forced> ParseOutcome(const std::string& word);

  void ShowRewardedVideo(const std::string& operation, const std::string& reward,
                         std::function<void(bool watched)> done) override;

 private:
  std::optional<Forced> forced_;
};

}  // namespace ef
