#include <gtest/gtest.h>

#include "tests/support/game_runner.hpp"

namespace ef::test {
namespace {

constexpr const char* kCard = "CanvasController/IntroCard";
constexpr const char* kTip = "Canvas/LevelTooltip/Panel";

std::string TextOf(const GameRunner::Result& r, const std::string& path) {
  auto text = GameRunner::Field(r, path, "Text", "text");
  return text.is_string() ? text.get<std::string>() : "";
}

// A level opens on a card with its name and hint in the chosen language; the card
// leaves after a few seconds so it never hides the play.
TEST(LevelTextsShownTest, IntroCardNamesTheLevelThenLeaves) {
  struct Case {
    const char* name;
    std::string args;
    bool shown;
    std::string title;
  } cases[] = {
      {"english card at the start", "--scene EasyModelv7 --frames 30", true, "Hold the Gate"},
      {"turkish card at the start", "--scene EasyModelv7 --frames 30 --set Language=TR", true, "Kapıyı Tut"},
      {"chinese card for a normal level", "--scene lv01 --frames 30 --set Language=CN", true, "冰封之路"},
      {"gone after five seconds", "--scene EasyModelv7 --seconds 5", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRunner game;
    auto r = game.Run(c.args);
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_EQ(GameRunner::Active(r, kCard), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(TextOf(r, std::string(kCard) + "/Title"), c.title);
    EXPECT_FALSE(TextOf(r, std::string(kCard) + "/Hint").empty());
  }
}

// The focused level button of the menu shows its level's name and hint below the
// page; nothing shows while no level button has the focus.
TEST(LevelTextsShownTest, LevelButtonTooltipFollowsTheFocus) {
  const std::string open = "wait 2\nclick Canvas/Play\nwait 2\nclick Canvas/PopSLM/Panel/Easy\nwait 2\n";
  struct Case {
    const char* name;
    std::string sets, keys;
    bool shown;
    std::string title;
  } cases[] = {
      {"no focus yet", "", "", false, ""},
      {"first easy level", "", "press Down\nwait 2\n", true, "First Steps"},
      {"second easy level", "--set saveScenceEasy=30", "press Down\nwait 2\npress Right\nwait 2\n", true,
       "Wading Across"},
      {"in spanish", "--set Language=ES", "press Down\nwait 2\n", true, "Primeros Pasos"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRunner game;
    auto r = game.Run("--scene lv0 " + c.sets, open + c.keys);
    ASSERT_TRUE(r.state.is_object()) << r.output;
    EXPECT_EQ(GameRunner::ScriptErrors(r), "[]");
    EXPECT_EQ(GameRunner::Active(r, kTip), c.shown);
    if (c.shown) {
      EXPECT_EQ(TextOf(r, std::string(kTip) + "/Title"), c.title);
    }
  }
}

}  // namespace
}  // namespace ef::test
