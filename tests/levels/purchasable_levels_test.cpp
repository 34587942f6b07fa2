#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/scene_list.hpp"
#include "engine/resources/assets.hpp"
#include "game/levels/entity_kinds.hpp"
#include "game/levels/level_file.hpp"
#include "tests/support/game_runner.hpp"

namespace ef::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFirstPurchasable = 52, kLastPurchasable = 81;

// The purchasable levels of the build list that have been made.
std::vector<std::string> PurchasableLevels() {
  SetAssetRoot(EF_TEST_ASSETS);
  SceneList scenes;
  std::vector<std::string> names;
  if (!scenes.LoadBuildList().empty()) return names;
  for (int i = kFirstPurchasable; i <= kLastPurchasable; ++i) {
    std::string name = scenes.NameAt(i);
    if (fs::exists(fs::path(EF_TEST_ASSETS) / "levels" / (name + ".level"))) names.push_back(name);
  }
  return names;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Won(const GameRunner::Result& r) {
  return GameRunner::Field(r, "CanvasController", "InputManager", "isCalWin") == true;
}

class PurchasableLevelTest : public ::testing::TestWithParam<std::string> {};

// Loading the level by name plays it only once it is bought: 1 under its scene name.
// Anything else sends the player back to the menu before a step is taken.
TEST_P(PurchasableLevelTest, PlayedOnlyOnceBought) {
  const std::string name = GetParam();
  struct Case {
    const char* label;
    std::string sets;
    bool plays;
  } cases[] = {
      {"a fresh profile", "", false},
      {"a purchase key other than 1", "--set " + name + "=2", false},
      {"another level bought", "--set " + std::string(name == "Hard01" ? "Hard02" : "Hard01") + "=1", false},
      {"the level bought", "--set " + name + "=1", true},
  };
  for (const auto& c : cases) {
    GameRunner game;
    auto r = game.Run("--scene " + name + " --frames 20 " + c.sets);
    ASSERT_EQ(r.status, 0) << c.label << "\n" << r.output;
    EXPECT_EQ(r.state["scene"], c.plays ? name : "lv0") << c.label;
    EXPECT_EQ(r.state["game"]["currentLevel"].is_null(), !c.plays) << c.label;
  }
}

// The solution of an unbought level goes nowhere: the level never starts, so it
// cannot be won and no diamond reaches the wallet.
TEST_P(PurchasableLevelTest, SolutionDoesNotWinUnbought) {
  const std::string name = GetParam();
  GameRunner game;
  auto r = game.Run("--scene " + name, ReadFile(fs::path(EF_TEST_ASSETS) / "levels" / (name + ".solution")));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.state["scene"], "lv0");
  EXPECT_FALSE(Won(r));
  EXPECT_TRUE(GameRunner::Setting(r, "RedDiamonds").is_null());
  EXPECT_TRUE(GameRunner::Setting(r, "BlueDiamonds").is_null());
}

// The wrong plan (one hero's whole part, then the other's) stays in the bought level
// and does not win it.
TEST_P(PurchasableLevelTest, WrongPlanDoesNotWin) {
  const std::string name = GetParam();
  const fs::path fail = fs::path(EF_TEST_ASSETS) / "levels" / (name + ".fail");
  ASSERT_TRUE(fs::exists(fail)) << fail;
  GameRunner game;
  auto r = game.Run("--scene " + name + " --set " + name + "=1", ReadFile(fail));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.state["scene"], name);
  EXPECT_FALSE(Won(r));
}

INSTANTIATE_TEST_SUITE_P(Levels, PurchasableLevelTest, ::testing::ValuesIn(PurchasableLevels()),
                         [](const auto& info) { return info.param; });

// Through the menu's grid: a locked slot opens no level, with or without the diamonds to
// pay for it, while a bought slot loads its level.
TEST(PurchasableMenuTest, OnlyABoughtSlotLoadsItsLevel) {
  const std::string slot = "Canvas/PanelHard/Panel/Content/SlotLv5/Lv";
  struct Case {
    const char* label;
    std::string sets;
    std::string scene;
    bool asksToBuy;
  } cases[] = {
      {"locked, too few diamonds", "--set RedDiamonds=3 --set BlueDiamonds=3", "lv0", false},
      {"locked, enough diamonds: the purchase is asked first", "--set RedDiamonds=50 --set BlueDiamonds=50",
       "lv0", true},
      {"bought", "--set Hard05=1", "Hard05", false},
  };
  for (const auto& c : cases) {
    GameRunner game;
    auto r = game.Run("--scene lv0 --set HardMode=1 " + c.sets,
                      "wait 2\nclick Canvas/Hard\nwait 2\nclick " + slot + "\nwait 30\n");
    ASSERT_EQ(r.status, 0) << c.label << "\n" << r.output;
    EXPECT_EQ(GameRunner::ScriptErrors(r), "[]") << c.label;
    EXPECT_EQ(r.state["scene"], c.scene) << c.label;
    EXPECT_EQ(GameRunner::Active(r, "Canvas/PanelHard/ConfirmBuy"), c.asksToBuy) << c.label;
  }
}

// The purchasable levels' prices as the menu's grid holds them, in order.
std::vector<std::pair<int, int>> Prices() {
  std::ifstream in(fs::path(EF_TEST_ASSETS) / "scenes" / "lv0.json");
  auto scene = nlohmann::json::parse(in);
  std::vector<std::pair<int, int>> prices;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "LevelManager")
        for (const auto& l : c["levels"]) prices.emplace_back(l["redDiamonds"], l["blueDiamonds"]);
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
  };
  for (const auto& o : scene["objects"]) walk(o);
  return prices;
}

// A player who takes most (four in five) of the diamonds of the easy and normal levels,
// each level once, can open hard mode (twenty of each colour) and buy the first ten
// purchasable levels, white diamonds making up for either colour. It holds once all
// fifty of those levels are made.
TEST(PurchasableEconomyTest, MostDiamondsBuyTheFirstTen) {
  SetAssetRoot(EF_TEST_ASSETS);
  RegisterBasicEntityKinds();
  RegisterMechanismEntityKinds();
  int red = 0, blue = 0, white = 0, made = 0;
  std::vector<std::string> names;
  for (int i = 1; i <= 30; ++i) names.push_back("EasyModelv" + std::to_string(i));
  for (int i = 1; i <= 20; ++i) names.push_back((i < 10 ? "lv0" : "lv") + std::to_string(i));
  for (const auto& name : names) {
    fs::path file = fs::path(EF_TEST_ASSETS) / "levels" / (name + ".level");
    if (!fs::exists(file)) continue;
    ++made;
    std::string error;
    auto level = ParseLevel(ReadFile(file), name, error);
    ASSERT_TRUE(level) << error;
    for (const auto* d : level->OfKind("diamond")) {
      std::string color = d->Prop("color");
      (color == "red" ? red : color == "blue" ? blue : white)++;
    }
  }
  auto prices = Prices();
  ASSERT_EQ(prices.size(), 30u);
  int needRed = 20, needBlue = 20;
  for (int i = 0; i < 10; ++i) {
    needRed += prices[i].first;
    needBlue += prices[i].second;
  }
  if (made < static_cast<int>(names.size()))
    GTEST_SKIP() << made << " of the 50 easy and normal levels are made (" << red << " red, " << blue
                 << " blue, " << white << " white diamonds); the first ten cost " << needRed << " red and "
                 << needBlue << " blue with hard mode";
  auto most = [](int n) { return n * 4 / 5; };
  int shortRed = std::max(0, needRed - most(red)), shortBlue = std::max(0, needBlue - most(blue));
  EXPECT_LE(shortRed + shortBlue, most(white))
      << red << " red, " << blue << " blue and " << white
      << " white diamonds on offer; hard mode and the first ten cost " << needRed << " red and " << needBlue
      << " blue";
}

}  // namespace
}  // namespace ef::test
