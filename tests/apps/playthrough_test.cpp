#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/game_runner.hpp"

namespace ef::test {
namespace {

std::string Solution(const std::string& level) {
  std::ifstream in(std::string(EF_TEST_ASSETS) + "/levels/" + level + ".solution");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A new player's first minutes with one device only: the splash, the menu, easy mode,
// the first level won, home again, and the second level open.
TEST(PlaythroughTest, FirstLevelAndBackWithKeyboardOrGamepadAlone) {
  struct Case {
    const char* name;
    const char* confirm;
    const char* down;
    const char* controls;
  } cases[] = {
      {"keyboard", "Return", "Down", "keyboard"},
      {"gamepad", "PadA", "PadDown", "gamepad"},
  };
  for (const auto& c : cases) {
    std::string ok = std::string("press ") + c.confirm + "\n",
                down = std::string("press ") + c.down + "\nwait 2\n";
    std::string script = "until active Canvas/PopupNetwork 10\n" + ok + "until scene lv0 5\nwait 5\n" + ok +
                         "until active Canvas/PopSLM 2\nwait 2\n" + ok +
                         "until active Canvas/PopEasy 2\nwait 2\n" + ok + "until scene EasyModelv1 5\nuse " +
                         c.controls + "\n" + Solution("EasyModelv1") +
                         // The victory popup's focus starts on Next; Home is two below.
                         "until active CanvasController/PopVic 10\nwait 5\n" + down + down + ok +
                         "until scene lv0 5\nwait 5\n" + ok + "until active Canvas/PopSLM 2\nwait 2\n" + ok +
                         "until active Canvas/PopEasy 2\nwait 2\n";
    GameRunner game;
    auto r = game.Run("--scene splash", script);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
    EXPECT_EQ(GameRunner::ScriptErrors(r), "[]") << c.name;
    EXPECT_EQ(r.state["scene"], "lv0") << c.name;
    EXPECT_EQ(GameRunner::Setting(r, "saveScenceEasy"), 22) << c.name;
    EXPECT_TRUE(GameRunner::Active(r, "Canvas/PopEasy/Panel/Page1/Lv2/Button")) << c.name;
    EXPECT_FALSE(GameRunner::Active(r, "Canvas/PopEasy/Panel/Page1/Lv3/Button")) << c.name;
  }
}

// Two players on one keyboard in together mode: fire on W A D, ice on the arrows, each
// playing their part of the level's solution (the swap there only says whose turn it is).
TEST(PlaythroughTest, TwoPlayersOnOneKeyboardFinishALevelTogether) {
  GameRunner game;
  auto r =
      game.Run("--scene EasyModelv3 --set PlayMode=together", "use together\n" + Solution("EasyModelv3"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(GameRunner::ScriptErrors(r), "[]");
  EXPECT_EQ(GameRunner::Field(r, "CanvasController", "InputManager", "isCalWin"), true) << r.output;
  EXPECT_EQ(GameRunner::Setting(r, "saveScenceEasy"), 24);
}

// The options screen from the menu: a clash is refused with a message, a free key is
// taken and saved, and the level's pause opens the same screen with the new key.
TEST(PlaythroughTest, TheOptionsRebindAKeyRefuseAClashAndKeepTheChoice) {
  GameRunner game;
  const std::string open =
      "until scene lv0 5\nwait 5\nclick Canvas/OptionsButton\nwait 2\n"
      "click Canvas/Options/Panel/Rows/Jump/Key\nwait 2\n";
  const std::string message = "Canvas/Options/Panel/Message";
  auto clash = game.Run("--scene lv0", open + "press Tab\nwait 2\n");
  ASSERT_EQ(clash.status, 0) << clash.output;
  EXPECT_EQ(GameRunner::ScriptErrors(clash), "[]");
  EXPECT_EQ(GameRunner::Field(clash, message, "Text", "text"), "Tab is already Swap");
  EXPECT_TRUE(GameRunner::Setting(clash, "Keys.Jump").is_null());

  // An arrow while waiting is the key to bind, not a move of the focus off the cell.
  auto arrow = game.Run("--scene lv0", open + "press Down\nwait 2\n");
  ASSERT_EQ(arrow.status, 0) << arrow.output;
  EXPECT_EQ(GameRunner::Field(arrow, message, "Text", "text"), "Jump: Down");
  EXPECT_EQ(arrow.state["ui"].value("selected", ""), "Canvas/Options/Panel/Rows/Jump/Key");

  auto taken = game.Run("--scene lv0", open + "press J\nwait 2\n");
  ASSERT_EQ(taken.status, 0) << taken.output;
  EXPECT_EQ(GameRunner::Field(taken, message, "Text", "text"), "Jump: J");
  EXPECT_EQ(GameRunner::Setting(taken, "Keys.Jump"), "J");

  auto level =
      game.Run("--scene EasyModelv1",
               "wait 5\npress Escape\nwait 2\nclick CanvasController/PopPause/Panel/Options\nwait 2\n");
  ASSERT_EQ(level.status, 0) << level.output;
  EXPECT_EQ(GameRunner::ScriptErrors(level), "[]");
  EXPECT_TRUE(GameRunner::Active(level, "CanvasController/Options"));
  EXPECT_EQ(GameRunner::Field(level, "CanvasController/Options/Panel/Rows/Jump/Key/Label", "Text", "text"),
            "J");
}

// The highest-numbered normal level ("lv01"..."lv20") that ships a level file.
std::string LastNormalLevel() {
  for (int n = 20; n >= 1; --n) {
    std::string name = (n < 10 ? "lv0" : "lv") + std::to_string(n);
    if (std::ifstream(std::string(EF_TEST_ASSETS) + "/levels/" + name + ".level")) return name;
  }
  return "";
}

// Where the victory popup's Next goes: on within the mode, never to a level not bought.
TEST(PlaythroughTest, NextAfterAWinStaysWithinItsMode) {
  GameRunner game;
  auto r = game.Run("--scene EasyModelv1",
                    Solution("EasyModelv1") +
                        "until active CanvasController/PopVic 10\n"
                        "click CanvasController/PopVic/Panel/Next\nuntil scene EasyModelv2 2\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(GameRunner::ScriptErrors(r), "[]");
  EXPECT_EQ(r.state["game"]["currentLevel"], 23);
  // The last normal level there is goes home rather than into the easy levels.
  std::string lastNormal = LastNormalLevel();
  ASSERT_FALSE(lastNormal.empty());
  auto last =
      game.Run("--scene " + lastNormal, Solution(lastNormal) +
                                            "until active CanvasController/PopVic 10\n"
                                            "click CanvasController/PopVic/Panel/Next\nuntil scene lv0 2\n");
  ASSERT_EQ(last.status, 0) << last.output;
  EXPECT_EQ(GameRunner::ScriptErrors(last), "[]");
}

// In a level the back key pauses, presses the pause popup's Resume, and Home goes to the menu.
TEST(PlaythroughTest, BackKeyPausesAndResumesAndHomeGoesToTheMenu) {
  struct Case {
    const char* name;
    std::string script;
    std::string scene;
    bool paused;
  } cases[] = {
      {"Escape pauses", "wait 10\npress Escape\nwait 2\n", "EasyModelv1", true},
      {"Start pauses", "wait 10\npress PadStart\nwait 2\n", "EasyModelv1", true},
      {"B resumes", "wait 10\npress Escape\nwait 2\npress PadB\nwait 2\n", "EasyModelv1", false},
      {"Home from the pause goes to the menu",
       "wait 10\npress PadB\nwait 2\npress PadDown\nwait 2\npress PadDown\nwait 2\npress PadA\nuntil scene "
       "lv0 2\n",
       "lv0", false},
  };
  for (const auto& c : cases) {
    GameRunner game;
    auto r = game.Run("--scene EasyModelv1", c.script);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
    EXPECT_EQ(GameRunner::ScriptErrors(r), "[]") << c.name;
    EXPECT_EQ(r.state["scene"], c.scene) << c.name;
    if (c.scene != "EasyModelv1") continue;
    EXPECT_EQ(GameRunner::Active(r, "CanvasController/PopPause"), c.paused) << c.name;
    EXPECT_EQ(r.state["timeScale"], c.paused ? 0 : 1) << c.name;
  }
}

}  // namespace
}  // namespace ef::test
