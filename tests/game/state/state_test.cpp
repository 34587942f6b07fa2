/*
 * Drives the diamond wallet, the hard mode purchase and its panel, the multiplayer statics and the
 * pending reward video. Most of this state is static or kept in Settings, so the tests set it up
 * by writing keys or static fields and then call the code that reads them. The hard mode purchase
 * is the exception in how it starts: activating the object that carries the manager sets it off.
 */
#include <gtest/gtest.h>

#include "game/ads/ad_bridge.hpp"
#include "game/state/diamonds.hpp"
#include "game/state/hard_mode_manager.hpp"
#include "game/state/is_multiplayer.hpp"
#include "tests/support/game_fixture.hpp"

namespace ef {
namespace {

using StateTest = test::GameFixture;

TEST_F(StateTest, WalletCountsAndSpendsDownToZero) {
  EXPECT_EQ(Diamonds::GetRedDiamonds(), 0);
  EXPECT_FALSE(Diamonds::IsHardModeUnlocked());
  for (int i = 0; i < 7; ++i) Diamonds::AddRedDiamonds();
  Diamonds::AddBlueDiamonds();
  // Seven red minus 20 would be -13, so the removal has to clamp at zero.
  Diamonds::RemoveRedDiamonds(20);
  Diamonds::RemoveBlueDiamonds(0);
  EXPECT_EQ(Diamonds::GetRedDiamonds(), 0) << "not -13";
  EXPECT_EQ(Diamonds::GetBlueDiamonds(), 1);
  // The default of -1 tells a stored zero from a key that was never written.
  EXPECT_EQ(Settings::GetInt("RedDiamonds", -1), 0);
}

TEST_F(StateTest, HardModeBuysItselfOnceAtTwentyOfEach) {
  auto* menu = engine.CreateObject("menu");
  // Inactive before the manager is added, so the purchase check waits until the loop has filled
  // the wallet.
  menu->SetActive(false);
  auto* unlocked = engine.CreateObject("unlocked", menu);
  unlocked->SetActive(false);
  auto* manager = menu->AddComponent<HardModeManager>();
  manager->unlockedHardMode = unlocked;

  // Both colours must reach 20, and a refused purchase takes nothing: 20/19 stays 20/19, while
  // 31/44 pays 20 of each and leaves 11/24.
  struct Case {
    int red, blue;
    bool unlocks;
    int redAfter, blueAfter;
  } cases[] = {
      {20, 19, false, 20, 19}, {19, 25, false, 19, 25}, {20, 20, true, 0, 0}, {31, 44, true, 11, 24}};
  for (const auto& c : cases) {
    Settings::SetInt("RedDiamonds", c.red);
    Settings::SetInt("BlueDiamonds", c.blue);
    // Undoes the purchase of an earlier case, which would otherwise count as already bought.
    Diamonds::LockHardMode();
    unlocked->SetActive(false);
    menu->SetActive(true);
    EXPECT_EQ(Diamonds::IsHardModeUnlocked(), c.unlocks) << c.red << "/" << c.blue;
    EXPECT_EQ(unlocked->activeSelf(), c.unlocks);
    EXPECT_EQ(Diamonds::GetRedDiamonds(), c.redAfter);
    EXPECT_EQ(Diamonds::GetBlueDiamonds(), c.blueAfter);
    // The next case needs a fresh change from inactive to active to trigger the check again.
    menu->SetActive(false);
  }

  // Enabled again later with enough diamonds: already bought, so nothing new.
  Settings::SetInt("RedDiamonds", 40);
  Settings::SetInt("BlueDiamonds", 40);
  unlocked->SetActive(false);
  menu->SetActive(true);
  EXPECT_FALSE(unlocked->activeSelf());
  EXPECT_EQ(Diamonds::GetRedDiamonds(), 40);
  EXPECT_EQ(Settings::GetInt("HardMode"), 1);
}

TEST_F(StateTest, OpenHardShowsThePanelForTheLockAndAsksForAnAd) {
  auto* host = new RecordingAdHost;
  AdBridge::SetHost(std::unique_ptr<AdHost>(host));
  auto* go = engine.CreateObject("menu");
  auto* manager = go->AddComponent<HardModeManager>();
  auto* yes = engine.CreateObject("yes");
  auto* no = engine.CreateObject("no");
  yes->SetActive(false);
  no->SetActive(false);
  manager->hardModeAvaliable = yes;
  manager->hardModeNotAvaliable = no;
  manager->OpenHard();
  EXPECT_TRUE(no->activeSelf());
  EXPECT_FALSE(yes->activeSelf());
  EXPECT_TRUE(host->Requested("ADShowNative", "105"));
  // The same manager now takes the other branch, so the lock is read at each OpenHard and not
  // remembered from the first.
  Settings::SetInt("HardMode", 1);
  manager->OpenHard();
  EXPECT_TRUE(yes->activeSelf());
  AdBridge::SetHost(nullptr);
}

TEST_F(StateTest, GoingOfflineKeepsLivesCharacterAndRegion) {
  IsMultiplayer::Status = true;
  IsMultiplayer::life = 1;
  IsMultiplayer::character = "Water";
  IsMultiplayer::regionChosen = "eu";
  IsMultiplayer::_firePos = Vec3(1, 2, 0);
  // Despite its name this is a reset: it clears the status and the fire position. Lives return to
  // 3 only through Restore.
  IsMultiplayer::IsOffline();
  EXPECT_FALSE(IsMultiplayer::Status);
  EXPECT_EQ(IsMultiplayer::_firePos, Vec3());
  EXPECT_EQ(IsMultiplayer::life, 1);
  EXPECT_EQ(IsMultiplayer::character, "Water");
  EXPECT_EQ(IsMultiplayer::regionChosen, "eu");
  IsMultiplayer::Restore();
  EXPECT_EQ(IsMultiplayer::life, 3);
}

TEST_F(StateTest, OnlyTheLatestRewardedVideoCompletesAndOnlyOnce) {
  auto* host = new RecordingAdHost;
  host->outcome = RecordingAdHost::Outcome::Hold;
  AdBridge::SetHost(std::unique_ptr<AdHost>(host));
  int first = 0, second = 0;
  AdBridge::ShowVideo("Revive", [&](bool) { ++first; });
  // Copied now, because the second ShowVideo replaces the callback the host holds.
  auto stale = host->held;
  // A watched result adds 1 and an unwatched one 100, so a final 1 proves exactly one call, with
  // true.
  AdBridge::ShowVideo("Revive", [&](bool watched) { second += watched ? 1 : 100; });
  // The outdated callback must neither run the first handler nor use up the second request.
  stale(true);
  host->held(true);
  host->held(true);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(AdBridge::HasPendingVideo());
  AdBridge::SetHost(nullptr);
}

}  // namespace
}  // namespace ef
