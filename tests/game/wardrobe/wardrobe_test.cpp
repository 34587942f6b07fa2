/*
 * Checks how wardrobe items are bought, worn and kept. A purchase by video or diamonds stores a
 * digest under a key made from the item's name, and each hero's worn items have keys of their own.
 * WardrobeStore checks these stored values when it reads them, so a key that is merely present
 * proves nothing. Names sent by a peer take a separate path through CustomCharacter.
 */
#include <gtest/gtest.h>

#include "engine/resources/assets.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/ad_empty.hpp"
#include "game/state/diamonds.hpp"
#include "game/wardrobe/custom_character.hpp"
#include "game/wardrobe/wardrobe_store.hpp"
#include "tests/support/game_fixture.hpp"

namespace ef {
namespace {

class WardrobeTest : public test::GameFixture {
 protected:
  WardrobeTest() {
    SetAssetRoot(EF_TEST_ASSETS);
    host = new RecordingAdHost;
    // The bridge owns the host from here on; the raw pointer serves to set outcomes and read
    // requests, and dies with SetHost(nullptr) in the destructor.
    AdBridge::SetHost(std::unique_ptr<AdHost>(host));
    hub = engine.CreateObject("AdEmpty")->AddComponent<AdEmpty>();
    Frames(1);
  }
  ~WardrobeTest() override { AdBridge::SetHost(nullptr); }
  RecordingAdHost* host;
  AdEmpty* hub;
};

TEST_F(WardrobeTest, AWatchedVideoBuysAnItemForBothHeroesAndWearsNothing) {
  AdEmpty::Btn_BuyCustomItem("Yellow Football Boots");
  // The key is the name in lower case without its spaces, after the Custom_ prefix.
  std::string digest = Settings::GetString("Custom_yellowfootballboots");
  EXPECT_EQ(digest.size(), 32u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_TRUE(WardrobeStore::IsOwned("Yellow Football Boots"));
  EXPECT_EQ(WardrobeStore::WornBy("Fire").shoes, "");
  EXPECT_EQ(WardrobeStore::WornBy("Water").shoes, "");
  EXPECT_TRUE(WardrobeStore::SetWorn("Water", WardrobeCategory::Shoes, "Yellow Football Boots"));
  // Wearing is stored per hero and category, so dressing Water leaves Fire's key empty.
  EXPECT_EQ(Settings::GetString("customWaterShoes"), "Yellow Football Boots");
  EXPECT_EQ(Settings::GetString("customFireShoes"), "");
}

TEST_F(WardrobeTest, FailedOrSkippedVideosAndShortWalletsBuyNothing) {
  host->outcome = RecordingAdHost::Outcome::Fail;
  AdEmpty::Btn_BuyCustomItem("Bear Hat");
  EXPECT_FALSE(WardrobeStore::IsOwned("Bear Hat"));
  EXPECT_TRUE(host->Requested("ADShowAlert", "If you fail to watch the video, you will not be rewarded"));
  // One red short of the price of 5 of each: the purchase fails and the 9 blue stay untouched.
  // With 5 and 9 it succeeds and leaves 0 and 4.
  Settings::SetInt("RedDiamonds", 4);
  Settings::SetInt("BlueDiamonds", 9);
  EXPECT_FALSE(WardrobeStore::BuyWithDiamonds("Bear Hat"));
  EXPECT_EQ(Diamonds::GetBlueDiamonds(), 9);
  Settings::SetInt("RedDiamonds", 5);
  EXPECT_TRUE(WardrobeStore::BuyWithDiamonds("Bear Hat"));
  EXPECT_EQ(Diamonds::GetRedDiamonds(), 0);
  EXPECT_EQ(Diamonds::GetBlueDiamonds(), 4);
  EXPECT_FALSE(WardrobeStore::BuyWithDiamonds("Bear Hat")) << "an owned item is not sold twice";
}

TEST_F(WardrobeTest, OwnershipAndWornItemsSurviveARestartAndHandEditsDoNot) {
  AdEmpty::Btn_BuyCustomItem("Nice Guy");
  ASSERT_TRUE(WardrobeStore::SetWorn("Fire", WardrobeCategory::Glasses, "Nice Guy"));
  // The path is taken before closing, so the same file is opened again and the values must come
  // from disk, not from memory.
  auto file = Settings::Store().File();
  Settings::Store().Close();
  ASSERT_EQ(Settings::Store().Open(file), "");
  EXPECT_TRUE(WardrobeStore::IsOwned("Nice Guy"));
  EXPECT_EQ(WardrobeStore::WornBy("Fire").glasses, "Nice Guy");
  struct Case {
    const char* name;
    const char* key;
    const char* value;
  } cases[] = {
      {"a digest typed by hand", "Custom_beachhat", "00000000000000000000000000000000"},
      {"an item worn without buying it", "customFireHat", "Beach Hat"},
      {"a worn name from another category", "customFireShoes", "Nice Guy"},
      {"a name not in the catalogue", "customWaterHat", "Crown"},
  };
  // All edits go in before the checks, past SetWorn and its rules, as a changed settings file
  // would do.
  for (const auto& c : cases) Settings::SetString(c.key, c.value);
  EXPECT_FALSE(WardrobeStore::IsOwned("Beach Hat"));
  // SetWorn refuses an item that is not owned, and a stored digest that does not hold up is no
  // ownership.
  EXPECT_FALSE(WardrobeStore::SetWorn("Fire", WardrobeCategory::Hat, "Beach Hat"));
  // "Nice Guy" is owned, but it belongs to the glasses, so the shoes slot reads as empty.
  EXPECT_EQ(WardrobeStore::WornBy("Fire").shoes, "");
  EXPECT_EQ(WardrobeStore::WornBy("Water").hat, "");
}

TEST_F(WardrobeTest, APeersNamesMustBeCatalogueNamesExactly) {
  auto* hero = engine.CreateObject("Fire");
  auto* custom = engine.CreateObject("CustomCharacter");
  custom->transform().SetParent(&hero->transform());
  auto* c = custom->AddComponent<CustomCharacter>();
  // Arguments go glasses, hat, shoes, and each is judged alone, so two bad names do not cost the
  // good one. "Nice Guy" passes although this test never bought it: a peer's item need not be
  // owned here.
  c->PunCheck("Nice Guy", "Bear", "socks");
  EXPECT_EQ(c->glasses, "Nice Guy");
  EXPECT_EQ(c->hat, "") << "a part of a name is no name";
  EXPECT_EQ(c->shoes, "") << "names match in their own case";
}

}  // namespace
}  // namespace ef
