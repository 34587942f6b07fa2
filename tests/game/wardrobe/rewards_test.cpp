/*
 * Follows ad rewards from the request to the grant, then checks the level unlock dialog and the
 * version compare. AdEmpty starts a request, AdBridge passes it to the installed host, and the
 * answer returns through the video's callback or as a message to AdAndroidMessage. A grant needs a
 * matching request that is still pending, and uses it up. Each test that shows ads installs its
 * own host first.
 */
#include <gtest/gtest.h>

#include "engine/resources/assets.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/ads/ad_android_message.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/ad_empty.hpp"
#include "game/ads/ad_overlay.hpp"
#include "game/ads/easy_iconshow3.hpp"
#include "game/ads/news_and_version.hpp"
#include "game/ads/simulated_ad_host.hpp"
#include "tests/support/game_fixture.hpp"

namespace ef {
namespace {

class RewardsTest : public test::GameFixture {
 protected:
  RewardsTest() {
    SetAssetRoot(EF_TEST_ASSETS);
    hub = engine.CreateObject("AdEmpty")->AddComponent<AdEmpty>();
    Frames(1);
  }
  // The bridge is static, so a host left installed would carry over into the next test.
  ~RewardsTest() override { AdBridge::SetHost(nullptr); }
  AdEmpty* hub;
};

// The simulated host's three endings, for each reward: only a finished video grants.
TEST_F(RewardsTest, EachOutcomeOfTheSimulatedVideoForEachReward) {
  struct Case {
    const char* name;
    SimulatedAdHost::Forced outcome;
    bool granted;
  } cases[] = {{"finished", SimulatedAdHost::Forced::Finished, true},
               {"skipped", SimulatedAdHost::Forced::Skipped, false},
               {"failed", SimulatedAdHost::Forced::Failed, false}};
  for (const auto& c : cases) {
    AdBridge::SetHost(std::make_unique<SimulatedAdHost>(c.outcome));
    int revived = 0, unlocked = 0;
    AdEmpty::Btn_Relive([&] { ++revived; });
    // Gives the simulated video time to end before the next request, since a newer request
    // replaces a pending one.
    Frames(400);
    // This reward takes two steps: the callback is handed over first, then EmojisY follows.
    hub->Btn_BuyExpression([&] { ++unlocked; });
    hub->EmojisY();
    Frames(400);
    AdEmpty::Btn_BuyCustomItem("Socks");
    Frames(400);
    EXPECT_EQ(revived, c.granted ? 1 : 0) << c.name;
    EXPECT_EQ(unlocked, c.granted ? 1 : 0) << c.name;
    // The key holds the item name in lower case, so "Socks" is stored as Custom_socks.
    EXPECT_EQ(Settings::HasKey("Custom_socks"), c.granted) << c.name;
    EXPECT_FALSE(FindObjectOfType<AdOverlay>()) << c.name;
    // The finished case runs first and leaves the key behind; without this the skipped case would
    // find it and fail.
    Settings::DeleteKey("Custom_socks");
  }
}

TEST_F(RewardsTest, ARewardWithoutAPendingRequestIsRefused) {
  auto* host = new RecordingAdHost;
  host->outcome = RecordingAdHost::Outcome::Hold;
  AdBridge::SetHost(std::unique_ptr<AdHost>(host));
  int revived = 0;
  AdEmpty::Btn_Relive([&] { ++revived; });
  // Messages for other rewards grant nothing and leave the pending revive in place, as the first
  // "Revive" below still succeeds.
  AdAndroidMessage::callMsg("BuyCustomItem");
  AdAndroidMessage::callMsg("Expression");
  EXPECT_EQ(revived, 0);
  AdAndroidMessage::callMsg("Revive");
  AdAndroidMessage::callMsg("Revive");
  EXPECT_EQ(revived, 1) << "granted once, for the one request";
  host->held(true);
  EXPECT_EQ(revived, 1) << "the video's own success after the host message grants nothing more";
  EXPECT_FALSE(Settings::HasKey("Custom_socks"));
}

TEST_F(RewardsTest, TheTestVariantOfTheVideoIsASettingOffByDefault) {
  auto* host = new RecordingAdHost;
  AdBridge::SetHost(std::unique_ptr<AdHost>(host));
  AdEmpty::Btn_Relive([] {});
  // Changed between two requests with no restart, so the setting must be read anew for each video.
  Settings::SetInt("TestAds", 1);
  AdEmpty::Btn_Relive([] {});
  ASSERT_EQ(host->requests.size(), 4u);  // each video and its notice
  // Each request records the video and then its notice, so the two videos sit at indexes 0 and 2.
  EXPECT_EQ(host->requests[0].operation, "ADShowVideo");
  EXPECT_EQ(host->requests[2].operation, "TestADShowVideo");
  EXPECT_TRUE(AdBridge::VideoFinished("finished"));
  EXPECT_FALSE(AdBridge::VideoFinished("ok"));
}

TEST_F(RewardsTest, AnUnlockRaisesTheRangeOfItsLevelAndStopsAtTheLast) {
  AdBridge::SetHost(std::make_unique<RecordingAdHost>());
  // A before of -1 means the key is absent. On a fresh install the unlock goes to the start of the
  // level's range, not to the level itself: level 5 gives 2 and level 30 gives 22. The ranges end
  // at 21 and 51.
  struct Case {
    const char* name;
    int level;
    const char* key;
    int before, after;
  } cases[] = {{"level 5 on a fresh install", 5, "saveScence", -1, 2},
               {"level 30 on a fresh install", 30, "saveScenceEasy", -1, 22},
               {"normal levels stop at the last", 20, "saveScence", 21, 21},
               {"easy levels stop at the last", 50, "saveScenceEasy", 51, 51},
               {"a level above 50 changes nothing", 60, "saveScenceEasy", 30, 30}};
  for (const auto& c : cases) {
    // All cases share one settings store, so progress from the previous case has to go first.
    Settings::DeleteKey("saveScence");
    Settings::DeleteKey("saveScenceEasy");
    if (c.before >= 0) Settings::SetInt(c.key, c.before);
    auto* dialog = engine.CreateObject("Unlock")->AddComponent<EasyIconshow3>();
    auto* map = engine.CreateObject("Map");
    map->SetActive(false);
    dialog->popMapSL = map;
    // NextGameAD names the level and EasyY confirms it. No frame runs before the checks, so the
    // unlock must take effect within these calls.
    dialog->NextGameAD(c.level);
    dialog->EasyY();
    EXPECT_EQ(Settings::GetInt(c.key, -1), c.after) << c.name;
    // The map opens in every case, even for level 60, which changes no progress.
    EXPECT_TRUE(map->activeSelf()) << c.name;
  }
}

TEST_F(RewardsTest, TheVersionCompareIgnoresBlanksAndRefusesWhatIsNoVersion) {
  // Blanks around the reply are dropped before comparing: "0.1f\n" equals 0.1f, while " 0.2 \r\n"
  // counts as newer. A reply that is no version raises neither event, so a broken answer does not
  // announce an update.
  struct Case {
    const char* name;
    std::string reply;
    int outdated, updated;
  } cases[] = {{"the same version with a line break", "0.1f\n", 0, 1},
               {"a newer version", " 0.2 \r\n", 1, 0},
               {"a web page instead of a version", "<html>hello</html>", 0, 0},
               {"nothing", "  \n", 0, 0}};
  for (const auto& c : cases) {
    auto* check = engine.CreateObject("Version")->AddComponent<CheckVersion>();
    check->CURRENT_VERSION = "0.1f";
    int outdated = 0, updated = 0;
    // Counting the calls, rather than setting a flag, also catches an event raised twice.
    check->onVersionOutdated.AddListener([&] { ++outdated; });
    check->onVersionUpdated.AddListener([&] { ++updated; });
    check->Compare(c.reply);
    EXPECT_EQ(outdated, c.outdated) << c.name;
    EXPECT_EQ(updated, c.updated) << c.name;
  }
}

}  // namespace
}  // namespace ef
