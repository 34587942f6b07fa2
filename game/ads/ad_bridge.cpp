/*
 * Carries ad requests to one replaceable host and ties each video's answer to the request that
 * asked for it. ShowVideo puts the completion in a shared slot, the host calls back with whether
 * the video was watched, and the callback runs the completion only while its slot is still the
 * current one. The host and the slot belong to the process, while the list of video results is
 * kept per engine.
 */
#include "game/ads/ad_bridge.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/statics.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/settings_store.hpp"

namespace ef {
namespace {

std::unique_ptr<AdHost>& CurrentHost() {
  static std::unique_ptr<AdHost> host = std::make_unique<RecordingAdHost>();
  return host;
}

// The pointer doubles as the request's identity: a newer request replaces it, so an older callback
// sees a different pointer and does nothing.
std::shared_ptr<std::function<void(bool)>>& Pending() {
  static std::shared_ptr<std::function<void(bool)>> pending;
  return pending;
}

PerEngine<std::vector<std::string>> videoResults;

}  // namespace

void AdHost::RequestChannelInfo(std::function<void(const ChannelInfo&)> done) {
  Request("onChannelInfo", "");
  done(ConfiguredChannelInfo());
}

void AdBridge::SetHost(std::unique_ptr<AdHost> host) {
  CurrentHost() = host ? std::move(host) : std::make_unique<RecordingAdHost>();
  // A late answer to the old host's request no longer matches the slot and is ignored.
  Pending().reset();
}

AdHost& AdBridge::Host() { return *CurrentHost(); }

void AdBridge::ShowVideo(const std::string& reward, std::function<void(bool watched)> completion) {
  auto pending = std::make_shared<std::function<void(bool)>>(std::move(completion));
  // Filled before the host is called, because a host may answer inside ShowRewardedVideo, as
  // RecordingAdHost does for Succeed and Fail.
  Pending() = pending;
  const char* operation = Settings::GetInt("TestAds") == 1 ? "TestADShowVideo" : "ADShowVideo";
  // Only the latest request may complete, and only once.
  Host().ShowRewardedVideo(operation, reward, [pending, reward](bool watched) {
    // An empty completion also returns here, so no result is recorded for it.
    if (Pending() != pending || !*pending) return;
    // Moved out, and the slot emptied, before it runs, so the completion can start another video
    // without this call clearing the new request.
    auto done = std::move(*pending);
    *pending = nullptr;
    Pending().reset();
    videoResults->push_back(reward + (watched ? " finished" : " not finished"));
    done(watched);
  });
}

bool AdBridge::HasPendingVideo() { return Pending() && *Pending(); }

const std::vector<std::string>& AdBridge::VideoResults() { return videoResults.Value(); }

ChannelInfo ConfiguredChannelInfo() {
  ChannelInfo info;
  auto file = AssetRoot() / "config" / "ads.json";
  auto text = ReadFile(file);
  if (!text) return info;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  // Bad JSON parses to a discarded value, which is not an object. That test comes first because
  // value() throws on anything but an object.
  if (!j.is_object() || !j.value("channel", nlohmann::json()).is_object()) {
    LogError("{}: \"channel\" is not an object; the channel panel shows no buttons", file.string());
    return info;
  }
  const auto& c = j["channel"];
  // A missing flag keeps its default silently; one of the wrong type keeps it too, but is logged.
  auto flag = [&](const char* name, bool& out) {
    if (!c.contains(name)) return;
    if (c[name].is_boolean())
      out = c[name].get<bool>();
    else
      LogError("{}: channel.{} is not true or false", file.string(), name);
  };
  if (c.contains("mail") && c["mail"].is_string()) info.mail = c["mail"].get<std::string>();
  flag("moreGames", info.moreGames);
  flag("ysclBtn", info.ysclBtn);
  flag("showMail", info.showMail);
  flag("showLogout", info.showLogout);
  flag("showExit", info.showExit);
  flag("showAdIcon", info.showAdIcon);
  return info;
}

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
      // Kept for a later answer; a second held video replaces the first one's callback.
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

EF_STATIC_RESET(AdBridge) { videoResults->clear(); }

}  // namespace ef
