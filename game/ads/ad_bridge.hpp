#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ef {

// What the channel tells the game about itself: which buttons its panel shows.
struct ChannelInfo {
  std::string mail;
  bool moreGames = false;
  bool ysclBtn = false;
  bool showMail = false;
  bool showLogout = false;
  bool showExit = false;
  bool showAdIcon = false;
};

// The host platform behind the advertising channel. The game ships a simulated
// host (a rewarded "video" window with a countdown); tests install their own.
class AdHost {
 public:
  virtual ~AdHost() = default;
  // Shows a rewarded video; calls done exactly once with whether it was watched.
  virtual void ShowRewardedVideo(const std::string& operation, const std::string& reward,
                                 std::function<void(bool watched)> done) = 0;
  // Every other request: native ads by placement code, alerts, quit, more games...
  virtual void Request(const std::string& operation, const std::string& parameter) = 0;
  // Asks for the channel's information record; the default answers with the one in
  // assets/config/ads.json.
  virtual void RequestChannelInfo(std::function<void(const ChannelInfo&)> done);
};

// The game's side of the channel: forwards requests to the host and keeps the one
// pending completion of a rewarded video, forgetting it once reported.
class AdBridge {
 public:
  static void SetHost(std::unique_ptr<AdHost> host);
  static AdHost& Host();

  static void ShowNative(const std::string& placementCode) { Host().Request("ADShowNative", placementCode); }
  static void ShowAlert(const std::string& text) { Host().Request("ADShowAlert", text); }
  // The test variant of the video is asked for only when the "TestAds" setting is 1.
  static void ShowVideo(const std::string& reward, std::function<void(bool watched)> completion);
  static bool HasPendingVideo();
  static void ChannelInformation(std::function<void(const ChannelInfo&)> done) {
    Host().RequestChannelInfo(std::move(done));
  }
  // A host that answers in text: only its word "finished" means the video was watched,
  // not any other reply.
  static bool VideoFinished(const std::string& reply) { return reply == "finished"; }
  // The outcome of every rewarded video so far, in order ("Revive finished").
  static const std::vector<std::string>& VideoResults();
};

// The channel information of assets/config/ads.json; missing members keep their defaults.
ChannelInfo ConfiguredChannelInfo();

// A host that records requests and answers videos as told; the default in headless runs.
class RecordingAdHost : public AdHost {
 public:
  struct Entry {
    std::string operation, parameter;
  };
  // "succeed" answers at once, "fail" reports an unwatched video, "hold" keeps it open.
  enum class Outcome { Succeed, Fail, Hold };
  Outcome outcome = Outcome::Succeed;
  std::vector<Entry> requests;
  std::function<void(bool)> held;

  void ShowRewardedVideo(const std::string& operation, const std::string& reward,
                         std::function<void(bool watched)> done) override;
  void Request(const std::string& operation, const std::string& parameter) override;
  bool Requested(const std::string& operation, const std::string& parameter) const;
};

}  // namespace ef
