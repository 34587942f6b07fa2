#include "game/ads/ad_bridge.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace ef {
namespace {

std::unique_ptr<AdHost>& CurrentHost() {
  static std::unique_ptr<AdHost> host = std::make_unique<RecordingAdHost>();
  return host;
}

std::shared_ptr<std::function<void(bool)>>& Pending() {
  static std::shared_ptr<std::function<void(bool)>> pending;
  return pending;
}

}  // namespace

void AdBridge::SetHost(std::unique_ptr<AdHost> host) {
  CurrentHost() = host ? std::move(host) : std::make_unique<RecordingAdHost>();
  Pending().reset();
}

AdHost& AdBridge::Host() { return *CurrentHost(); }

void AdBridge::ShowVideo(const std::string& reward, std::function<void(bool watched)> completion) {
  auto pending = std::make_shared<std::function<void(bool)>>(std::move(completion));
  Pending() = pending;
  // Only the latest request may complete, and only once.
  Host().ShowRewardedVideo("TestADShowVideo", reward, [pending](bool watched) {
    if (Pending() != pending || !*pending) return;
    auto done = std::move(*pending);
    *pending = nullptr;
    Pending().reset();
    done(watched);
  });
}

bool AdBridge::HasPendingVideo() { return Pending() && *Pending(); }

void RecordingAdHost::ShowRewardedVideo(const std::string& operation, const std::string& reward,
                                        std::function<void(bool watched)> done) {
  requests.push_back({operation, reward});
  LogDebug("ad channel: {} {}", operation, reward);
  switch (outcome) {
    case Outcome::Succeed:
      done(true);
      break;
    case Outcome::Fail:
      done(false);
      break;
    case Outcome::Hold:
      held = std::move(done);
      break;
  }
}

void RecordingAdHost::Request(const std::string& operation, const std::string& parameter) {
  requests.push_back({operation, parameter});
  LogDebug("ad channel: {} {}", operation, parameter);
}

bool RecordingAdHost::Requested(const std::string& operation, const std::string& parameter) const {
  return std::any_of(requests.begin(), requests.end(),
                     [&](const Entry& e) { return e.operation == operation && e.parameter == parameter; });
}

}  // namespace ef
