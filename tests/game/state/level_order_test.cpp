/*
 * Checks which level follows a win, which may be played and which the menu offers, all worked out
 * from build indices, saved settings and the scenes that exist. The fixture builds the full list
 * with empty scenes, so no real level data is needed. Tests change the answers through `missing`
 * and the settings, and each case removes its own keys so that purchases and progress do not leak
 * into the next.
 */
#include "game/state/level_order.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/storage/settings_store.hpp"
#include "tests/support/game_fixture.hpp"

namespace ef {
namespace {

// The build list of the game with every level scene made, except those listed as missing.
class LevelOrderTest : public test::GameFixture {
 protected:
  // The order of the loops fixes the indices used below: 0 and 1 are splash and menu, 2 to 21
  // normal, 22 to 51 easy, and 52 to 81 purchasable. Normal and Hard names pad numbers below 10
  // with a zero, while EasyModelv names do not, so index 24 is EasyModelv3 and index 53 is Hard02.
  LevelOrderTest() {
    std::vector<std::string> names = {"splash", "lv0"};
    for (int i = 1; i <= 20; ++i) names.push_back((i < 10 ? "lv0" : "lv") + std::to_string(i));
    for (int i = 1; i <= 30; ++i) names.push_back("EasyModelv" + std::to_string(i));
    for (int i = 1; i <= 30; ++i) names.push_back((i < 10 ? "Hard0" : "Hard") + std::to_string(i));
    engine.Scenes().SetBuildList(names);
    // The source reads `missing` at the time of each request, so a test can change the set after
    // construction. A listed name gives no scene; any other gives one with no objects.
    engine.Scenes().AddSource(
        [this](const std::string& name, std::string& file, std::string&) -> std::optional<nlohmann::json> {
          if (missing.count(name)) return std::nullopt;
          file = name;
          return nlohmann::json{{"objects", nlohmann::json::array()}};
        });
  }
  std::set<std::string> missing;
};

TEST_F(LevelOrderTest, NextAfterAWinStaysInItsModeAndGoesHomeAtTheEnd) {
  // `won` and `next` are build indices. With EasyModelv4 missing, a win at 24 would lead to 25,
  // which does not exist, so the answer is the menu. After 52 comes 53, which opens only if Hard02
  // is bought.
  struct Case {
    const char* name;
    int won;
    std::vector<std::string> bought, missing;
    int next;
  } cases[] = {
      {"normal level 1 goes to normal level 2", 2, {}, {}, 3},
      {"the last normal level goes home, not into easy mode", 21, {}, {}, LevelOrder::kMenu},
      {"easy level 1 goes to easy level 2", 22, {}, {}, 23},
      {"the last easy level goes home, not into the bought levels", 51, {}, {}, LevelOrder::kMenu},
      {"a level whose next one is not made yet goes home", 24, {}, {"EasyModelv4"}, LevelOrder::kMenu},
      {"a bought level goes to the next one bought", 52, {"Hard02"}, {}, 53},
      {"a bought level never opens one not bought", 52, {}, {}, LevelOrder::kMenu},
      {"the last bought level goes home", 81, {}, {}, LevelOrder::kMenu},
      {"the menu is not a level", 1, {}, {}, LevelOrder::kMenu},
      {"an index from outside the list goes home", 500, {}, {}, LevelOrder::kMenu},
      {"a negative index goes home", -3, {}, {}, LevelOrder::kMenu},
  };
  for (const auto& c : cases) {
    missing = {c.missing.begin(), c.missing.end()};
    for (const auto& key : c.bought) Settings::SetInt(key, 1);
    EXPECT_EQ(LevelOrder::NextAfterWin(c.won), c.next) << c.name;
    for (const auto& key : c.bought) Settings::DeleteKey(key);
  }
}

TEST_F(LevelOrderTest, OnlyLevelIndicesAreLevels) {
  // The indices are the first and last of each range, and the second list holds the nearest values
  // outside them, 1 and 82.
  for (int index : {2, 21, 22, 51, 52, 81}) EXPECT_TRUE(LevelOrder::IsLevel(index)) << index;
  for (int index : {-1, 0, 1, 82, 1000}) EXPECT_FALSE(LevelOrder::IsLevel(index)) << index;
  Settings::SetInt("Hard05", 2);
  EXPECT_FALSE(LevelOrder::IsPurchased("Hard05")) << "only 1 means bought";
  Settings::SetInt("Hard05", 1);
  EXPECT_TRUE(LevelOrder::IsPurchased("Hard05"));
}

TEST_F(LevelOrderTest, OnlyABoughtPurchasableLevelIsPlayedLocally) {
  // Only an unbought purchasable level is refused. The menu passes here although it is not a
  // level, unlike in the check for open levels below.
  struct Case {
    const char* name;
    int index;
    std::vector<std::string> bought;
    bool plays;
  } cases[] = {
      {"a normal level needs no purchase", 2, {}, true},
      {"an easy level needs no purchase", 51, {}, true},
      {"the first purchasable level unbought", 52, {}, false},
      {"the first purchasable level bought", 52, {"Hard01"}, true},
      {"another level bought opens nothing else", 53, {"Hard01"}, false},
      {"the last purchasable level bought", 81, {"Hard30"}, true},
      {"the menu is not refused", 1, {}, true},
  };
  for (const auto& c : cases) {
    for (const auto& key : c.bought) Settings::SetInt(key, 1);
    EXPECT_EQ(LevelOrder::MayPlayLocally(c.index), c.plays) << c.name;
    for (const auto& key : c.bought) Settings::DeleteKey(key);
  }
}

// The online room's level list offers what the menu offers on this device.
TEST_F(LevelOrderTest, ALevelIsOpenWhenTheMenuOffersIt) {
  // A level opens when the saved index reaches the one before it: a saved 22 opens 23 but not 24.
  // Normal levels also need `OpenEasyModeRB`, so a saved 6 opens 7 only with that key set.
  // Purchasable levels look at their own key alone, so easy progress of 51 does not open 52.
  struct Case {
    const char* name;
    int index;
    std::vector<std::pair<std::string, int>> saved;
    std::vector<std::string> missing;
    bool open;
  } cases[] = {
      {"easy level 1 from the start", 22, {}, {}, true},
      {"easy level 2 not before easy level 1 is won", 23, {}, {}, false},
      {"easy level 2 once easy level 1 is won", 23, {{"saveScenceEasy", 22}}, {}, true},
      {"easy level 3 not after only easy level 1", 24, {{"saveScenceEasy", 22}}, {}, false},
      {"a level won opens the one after it, not a made-up one",
       24,
       {{"saveScenceEasy", 23}},
       {"EasyModelv3"},
       false},
      {"normal level 1 not while normal mode is closed", 2, {}, {}, false},
      {"normal level 1 once normal mode is open", 2, {{"OpenEasyModeRB", 1}}, {}, true},
      {"normal level 6 after normal level 5", 7, {{"OpenEasyModeRB", 1}, {"saveScence", 6}}, {}, true},
      {"normal level 7 not after normal level 5", 8, {{"OpenEasyModeRB", 1}, {"saveScence", 6}}, {}, false},
      {"normal progress without normal mode opens nothing", 7, {{"saveScence", 6}}, {}, false},
      {"a purchasable level unbought", 52, {{"saveScenceEasy", 51}}, {}, false},
      {"a purchasable level bought", 53, {{"Hard02", 1}}, {}, true},
      {"the menu is not a level", 1, {}, {}, false},
      {"an index from a peer outside the list", 90, {}, {}, false},
  };
  for (const auto& c : cases) {
    // Replaced for every case, so a scene missing in one case exists again in the next.
    missing = {c.missing.begin(), c.missing.end()};
    for (const auto& [key, value] : c.saved) Settings::SetInt(key, value);
    EXPECT_EQ(LevelOrder::IsOpen(c.index), c.open) << c.name;
    for (const auto& [key, value] : c.saved) Settings::DeleteKey(key);
  }
}

}  // namespace
}  // namespace ef
