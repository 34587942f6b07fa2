/*
 * Runs the game through GameRunner with command-line settings and a script of clicks and key
 * presses, then judges the menu, the splash screen and the hard-mode grid by the state each run
 * ends in. The table tests turn each case into a command line and a script, so a new situation is
 * mostly a new row. A script has to stop while the thing to check is still on screen. Saved
 * settings stay with a GameRunner from one run to the next: loops that need a fresh player make a
 * new one per case, while tests that share one depend on the order of their runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/game_runner.hpp"

namespace ef::test {
namespace {

// Both prefixes end in a slash, so a page path such as "Page1/Lv1/Button" is appended directly.
constexpr const char* kEasy = "Canvas/PopEasy/Panel/";
constexpr const char* kNormal = "Canvas/PopNormal/Panel/";

// Saved progress decides which level buttons the menu opens and whether normal mode is.
TEST(MainMenuTest, SavedProgressOpensLevelsAndModes) {
  struct Case {
    const char* name;
    // The progress numbers count differently per mode. Winning easy level n saves 21 + n, so 22
    // means level 1 is won and level 2 is open, and 40 means level 19 is won. Winning normal level
    // n saves n + 1, so 5 opens normal levels up to 5.
    std::string sets;
    std::string mode;  // the mode button pressed in the mode popup
    // An open level shows its Button and a closed one its Lock, so the rows name both sides of the
    // border between open and closed levels.
    std::vector<std::string> active, inactive;
    int normalOpen;  // "OpenEasyModeRB" after the visit
  } cases[] = {
      {"fresh install: only easy level 1, normal locked",
       "",
       "Easy",
       {std::string(kEasy) + "Page1/Lv1/Button", std::string(kEasy) + "Page1/Lv2/Lock"},
       {std::string(kEasy) + "Page1/Lv2/Button"},
       0},
      {"fresh install: normal shows the locked notice",
       "",
       "Normal",
       {"Canvas/PopOpenNor", "Canvas/PopSLM"},
       {"Canvas/PopNormal"},
       0},
      {"easy level 1 won opens easy level 2 and no more",
       "--set saveScenceEasy=22",
       "Easy",
       {std::string(kEasy) + "Page1/Lv2/Button", std::string(kEasy) + "Page1/Lv3/Lock"},
       {std::string(kEasy) + "Page1/Lv3/Button"},
       0},
      {"easy level 19 won opens normal mode on the next visit",
       "--set saveScenceEasy=40",
       "Normal",
       {"Canvas/PopNormal", std::string(kNormal) + "Page1/Lv1/Button",
        std::string(kNormal) + "Page1/Lv2/Lock"},
       {"Canvas/PopOpenNor", "Canvas/PopSLM"},
       1},
      {"normal level 4 won opens normal levels 2 to 5",
       "--set saveScenceEasy=40 --set saveScence=5",
       "Normal",
       {std::string(kNormal) + "Page1/Lv5/Button", std::string(kNormal) + "Page1/Lv6/Lock"},
       {std::string(kNormal) + "Page1/Lv6/Button", std::string(kNormal) + "Page1/Lv5/Lock"},
       1},
      {"a progress number far out of range opens everything and breaks nothing",
       "--set saveScenceEasy=99999",
       "Easy",
       {std::string(kEasy) + "Page1/Lv10/Button"},
       {std::string(kEasy) + "Page1/Lv10/Lock"},
       1},
  };
  for (const auto& c : cases) {
    GameRunner game;
    // Play opens the mode popup and the second click picks the mode. The waits give the menu
    // frames to react, so each click finds its target already open.
    auto r =
        game.Run("--scene lv0 " + c.sets,
                 "wait 2\nclick Canvas/Play\nwait 2\nclick Canvas/PopSLM/Panel/" + c.mode + "\nwait 2\n");
    // A failed run ends the whole test, not just this case, because its state would make the
    // checks below meaningless. The EXPECT lines after it let the remaining cases run.
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
    EXPECT_EQ(GameRunner::ScriptErrors(r), "[]") << c.name;
    for (const auto& path : c.active) EXPECT_TRUE(GameRunner::Active(r, path)) << c.name << ": " << path;
    for (const auto& path : c.inactive) EXPECT_FALSE(GameRunner::Active(r, path)) << c.name << ": " << path;
    // Checked in every case, also where only Easy was pressed, because the menu visit itself
    // updates this setting: progress 22 leaves it at 0 and 40 turns it to 1.
    EXPECT_EQ(GameRunner::Setting(r, "OpenEasyModeRB"), c.normalOpen) << c.name;
  }
}

// Page buttons show one page at a time, hide themselves at the ends, never leave the
// range, and every third press asks the ad channel for placement 105.
TEST(MainMenuTest, PagesAndTheirButtons) {
  struct Case {
    const char* name;
    // The first word is the mode, and each later word is a page button to press, with a pause
    // after it.
    std::string clicks;
    std::string shownPage;
    bool next, previous;
    // Getting to the first page already accounts for two requests, and every third page press adds
    // one. Three presses give 2 + 1 = 3 and six give 2 + 2 = 4; a press that cannot move the page
    // further still counts.
    int adRequests105;
  } cases[] = {
      {"easy starts on page 1", "Easy", "Canvas/PopEasy/Panel/Page1", true, false, 2},
      {"easy next goes to page 2", "Easy Next", "Canvas/PopEasy/Panel/Page2", true, true, 2},
      {"easy page 3 hides next", "Easy Next Next", "Canvas/PopEasy/Panel/Page3", false, true, 2},
      {"two presses in one frame stop at page 3", "Easy Next Next+Next", "Canvas/PopEasy/Panel/Page3", false,
       true, 3},
      {"easy previous goes back", "Easy Next Previous", "Canvas/PopEasy/Panel/Page1", true, false, 2},
      {"normal next goes to page 2 and hides next", "Normal Next", "Canvas/PopNormal/Panel/Page2", false,
       true, 2},
      {"six presses ask for 105 twice", "Easy Next Next Previous Previous Next Next",
       "Canvas/PopEasy/Panel/Page3", false, true, 4},
  };
  for (const auto& c : cases) {
    // Splitting on spaces gives the mode first, which also picks the popup whose page buttons the
    // remaining words press.
    std::istringstream words(c.clicks);
    std::string mode, script = "wait 2\nclick Canvas/Play\nwait 2\n";
    words >> mode;
    std::string panel = "Canvas/Pop" + mode + "/Panel/";
    script += "click Canvas/PopSLM/Panel/" + mode + "\nwait 2\n";
    for (std::string w; words >> w;) {
      // "A+B" presses both in the same frame, before the menu hides the button.
      for (size_t plus; (plus = w.find('+')) != std::string::npos; w = w.substr(plus + 1))
        script += "click " + panel + w.substr(0, plus) + "\n";
      // The part after the last plus, or the whole word when there is none, is clicked here and
      // followed by the pause. "Next+Next" thus becomes two Next clicks with no wait between them,
      // then one wait.
      script += "click " + panel + w + "\nwait 2\n";
    }
    GameRunner game;
    // Progress 40 is enough to open normal mode, without which the Normal cases would meet the
    // locked notice instead of the pages.
    auto r = game.Run("--scene lv0 --set saveScenceEasy=40", script);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
    EXPECT_EQ(GameRunner::ScriptErrors(r), "[]") << c.name;
    EXPECT_TRUE(GameRunner::Active(r, c.shownPage)) << c.name;
    // All pages but the expected one must be hidden. The modes need not have the same number of
    // pages, so a page that does not exist is passed over.
    for (const char* page : {"Page1", "Page2", "Page3"})
      if (panel + page != c.shownPage && GameRunner::Exists(r, panel + page)) {
        EXPECT_FALSE(GameRunner::Active(r, panel + page)) << c.name << ": " << page;
      }
    EXPECT_EQ(GameRunner::Active(r, panel + "Next"), c.next) << c.name;
    EXPECT_EQ(GameRunner::Active(r, panel + "Previous"), c.previous) << c.name;
    // The menu's own page number must agree with the page on screen. For a shown path ending in
    // "/Page2" the text after the last slash is "Page2", which has to equal "Page" plus the index
    // 2.
    auto index = GameRunner::Field(r, "Canvas", "buttonStartGame", mode == "Easy" ? "indexEasy" : "index");
    EXPECT_EQ(std::string("Page") + std::to_string(index.get<int>()),
              c.shownPage.substr(c.shownPage.rfind('/') + 1))
        << c.name;
    // Each matching request adds one, since a true comparison counts as 1. The placement is
    // compared as text, not as a number.
    int asked = 0;
    for (const auto& req : r.state["game"]["adRequests"])
      asked += req["operation"] == "ADShowNative" && req["parameter"] == "105";
    EXPECT_EQ(asked, c.adRequests105) << c.name;
  }
}

// The back key closes the popups first and quits only from the bare menu.
TEST(MainMenuTest, BackKeyClosesPopupsThenQuits) {
  // One runner serves every run in this test, so settings made by one run are still there in the
  // next.
  GameRunner game;
  auto closed = game.Run("--scene lv0", "wait 2\nclick Canvas/Play\nwait 2\npress Escape\nwait 2\n");
  EXPECT_EQ(closed.status, 0) << closed.output;
  EXPECT_FALSE(GameRunner::Active(closed, "Canvas/PopSLM"));
  EXPECT_EQ(GameRunner::Field(closed, "Canvas", "buttonStartGame", "Bg"), true);
  // The second press quits: the run ends long before its 600 frames.
  auto quit = game.Run("--scene lv0 --frames 600",
                       "wait 2\nclick Canvas/Play\nwait 2\npress Escape\nwait 2\npress PadB\n");
  // The script's waits add up to only six frames, so 100 leaves room for the quit to take effect
  // while staying far below the 600 the run would otherwise last.
  EXPECT_LT(quit.state["frame"].get<int>(), 100) << quit.output;
  // A panel with a cancel button takes the back key itself instead of the menu quitting.
  struct Panel {
    const char* button;
    const char* panel;
    // Extra options are glued straight onto the frame count, so a non-empty value must start with
    // a space.
    const char* sets;
  } panels[] = {{"Online", "Canvas/PopComingSoon", ""},
                {"Language", "Canvas/LanguageScreen", ""},
                {"Hard", "Canvas/HardLocked", ""},
                {"Hard", "Canvas/PanelHard", " --set HardMode=1"}};
  // The row that turns hard mode on has to stay last. The setting would carry over into later
  // runs, and the Hard button would then open the grid instead of the locked notice.
  for (const auto& p : panels) {
    auto r = game.Run(std::string("--scene lv0 --frames 120") + p.sets,
                      std::string("wait 2\nclick Canvas/") + p.button + "\nwait 2\npress Escape\nwait 2\n");
    // Reaching the full 120 frames shows that the back key was used up by the panel; had the menu
    // taken it, the run would have ended early.
    EXPECT_EQ(r.state["frame"], 120) << p.panel << "\n" << r.output;
    EXPECT_FALSE(GameRunner::Active(r, p.panel)) << p.panel;
    EXPECT_EQ(r.state["ui"]["selected"], std::string("Canvas/") + p.button)
        << "the focus is back on the entry button";
  }
}

// The notice appears after seven seconds and stays until it is answered. The rows look just before
// and well after that moment, press confirm keys too early, and then leave by click and by key.
// The limit of 8 in the scripts lies just above the seven seconds.
TEST(SplashTest, WaitsSevenSecondsThenOnlyItsButtonLeaves) {
  struct Case {
    const char* name;
    std::string args, script;
    std::string scene;
    bool notice;
  } cases[] = {
      {"before 7 seconds: no notice", "--seconds 6.9", "", "splash", false},
      {"after 7 seconds the notice stays", "--seconds 30", "", "splash", true},
      {"Return before the notice does nothing", "--seconds 5", "wait 1s\npress Return\nwait 1s\npress PadA\n",
       "splash", false},
      {"the notice's button goes to the menu", "",
       "until active Canvas/PopupNetwork 8\nclick Canvas/PopupNetwork/Start\nuntil scene lv0 2\n", "lv0",
       false},
      {"Return on the notice goes to the menu", "",
       "until active Canvas/PopupNetwork 8\npress Return\nuntil scene lv0 2\n", "lv0", false},
  };
  for (const auto& c : cases) {
    GameRunner game;
    auto r = game.Run("--scene splash " + c.args, c.script);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
    EXPECT_EQ(GameRunner::ScriptErrors(r), "[]") << c.name;
    EXPECT_EQ(r.state["scene"], c.scene) << c.name;
    // The notice belongs to the splash scene, so it is looked up only while that scene is still
    // loaded. For rows that end in the menu the expected value is not used.
    if (c.scene == "splash") {
      EXPECT_EQ(GameRunner::Active(r, "Canvas/PopupNetwork"), c.notice) << c.name;
    }
  }
}

// The hard-mode grid: buying Hard01 (5 red, 5 blue) with enough and with too few diamonds.
TEST(HardModeTest, BuyingAPurchasableLevel) {
  const std::string slot = "Canvas/PanelHard/Panel/Content/SlotLv1";
  struct Case {
    const char* name;
    int red, blue;
    // Also decides the script: the Buy button is pressed only where the confirm popup is expected
    // to open.
    bool bought;
    int redAfter, blueAfter;
  } cases[] = {
      {"enough diamonds buy it", 5, 10, true, 0, 5},
      {"too few red diamonds do nothing", 4, 10, false, 4, 10},
      {"too few blue diamonds do nothing", 9, 4, false, 9, 4},
  };
  for (const auto& c : cases) {
    GameRunner game;
    // Both colours are set in every case, because the price must be covered in each of them. With
    // 9 red and 4 blue the purchase fails on blue alone and no red is taken.
    std::string sets = "--set HardMode=1 --set RedDiamonds=" + std::to_string(c.red) +
                       " --set BlueDiamonds=" + std::to_string(c.blue);
    auto r = game.Run("--scene lv0 " + sets,
                      "wait 2\nclick Canvas/Hard\nwait 2\nclick " + slot + "/Lv\nwait 2\n" +
                          (c.bought ? "click Canvas/PanelHard/ConfirmBuy/Buy\nwait 2\n" : ""));
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.output;
    EXPECT_EQ(GameRunner::ScriptErrors(r), "[]") << c.name;
    // A level that was not bought leaves no setting at all, which reads as a null value, not as 0.
    EXPECT_EQ(GameRunner::Setting(r, "Hard01"), c.bought ? nlohmann::json(1) : nlohmann::json()) << c.name;
    EXPECT_EQ(GameRunner::Setting(r, "RedDiamonds"), c.redAfter) << c.name;
    EXPECT_EQ(GameRunner::Setting(r, "BlueDiamonds"), c.blueAfter) << c.name;
    // Closed in every case for different reasons: buying closes it, and with too few diamonds it
    // does not open.
    EXPECT_FALSE(GameRunner::Active(r, "Canvas/PanelHard/ConfirmBuy")) << c.name;
    EXPECT_EQ(GameRunner::Active(r, slot + "/Lock"), !c.bought) << c.name;
    EXPECT_EQ(GameRunner::Active(r, slot + "/Lv/Text"), c.bought) << c.name;
    // A refused slot keeps its lock and still shows the price of 5, whatever the player owns.
    if (!c.bought) {
      EXPECT_EQ(GameRunner::Field(r, slot + "/Lock/MyRedDiamonds/text", "Text", "text"), "5") << c.name;
    }
  }
}

// All the runs here share one runner, and later ones rely on what earlier ones saved, so moving or
// removing a run can change the results of those after it.
TEST(HardModeTest, GridPagesAndLevelNumbers) {
  GameRunner game;
  auto r = game.Run("--scene lv0 --set HardMode=1 --set Hard01=1 --set Hard10=1",
                    "wait 2\nclick Canvas/Hard\nwait 2\nclick Canvas/PanelHard/Panel/Previous\nwait 2\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string content = "Canvas/PanelHard/Panel/Content/";
  // Previous from page 1 wraps to page 3 of the 30 levels.
  EXPECT_EQ(GameRunner::Field(r, "Canvas/PanelHard/Panel/PageCount", "Text", "text"), "3/3");
  // Thirty levels over three pages make ten a page, so the last page holds 21 to 30. Slots of
  // other pages do not exist at all, which is why level 1 is tested with Exists.
  EXPECT_TRUE(GameRunner::Active(r, content + "SlotLv21"));
  EXPECT_TRUE(GameRunner::Active(r, content + "SlotLv30"));
  EXPECT_FALSE(GameRunner::Exists(r, content + "SlotLv1"));
  // Hard mode and the bought levels 1 and 10 come from the first run's settings; without them this
  // click would only bring up the locked notice.
  auto first = game.Run("--scene lv0", "wait 2\nclick Canvas/Hard\nwait 2\n");
  EXPECT_TRUE(GameRunner::Active(first, content + "SlotLv1/Lv/Text"));
  EXPECT_EQ(GameRunner::Field(first, content + "SlotLv1/Lv/Text", "Text", "text"), "01");
  EXPECT_EQ(GameRunner::Field(first, content + "SlotLv10/Lv/Text", "Text", "text"), "10");
  EXPECT_TRUE(GameRunner::Active(first, content + "SlotLv2/Lock"));
  EXPECT_EQ(GameRunner::Field(first, content + "SlotLv2/Lock/MyBlueDiamonds/text", "Text", "text"), "5");
  // The levels are scene records named by scene, priced from 5 up to 40 of each.
  auto levels = GameRunner::Field(first, "Canvas/PanelHard", "LevelManager", "levels");
  // Must hold before the records at 0 and 29 are read, so a wrong size stops the test.
  ASSERT_EQ(levels.size(), 30u);
  EXPECT_EQ(levels[0]["sceneName"], "Hard01");
  EXPECT_EQ(levels[29]["sceneName"], "Hard30");
  EXPECT_EQ(levels[0]["redDiamonds"], 5);
  EXPECT_EQ(levels[29]["blueDiamonds"], 40);
  // A locked slot the player can pay for asks to confirm, showing its price.
  auto asked = game.Run("--scene lv0 --set RedDiamonds=7 --set BlueDiamonds=7",
                        "wait 2\nclick Canvas/Hard\nwait 2\nclick " + content + "SlotLv3/Lv\nwait 2\n");
  // Seven of each colour covers the price of 5, so the popup opens. Nothing is confirmed, and the
  // level waiting to be bought is kept in levelUnlock.
  EXPECT_TRUE(GameRunner::Active(asked, "Canvas/PanelHard/ConfirmBuy"));
  EXPECT_EQ(GameRunner::Field(asked, "Canvas/PanelHard/ConfirmBuy/MyRedDiamonds/text", "Text", "text"), "5");
  EXPECT_EQ(GameRunner::Field(asked, "Canvas/PanelHard/ConfirmBuy/MyBlueDiamonds/text", "Text", "text"), "5");
  EXPECT_EQ(GameRunner::Field(asked, "Canvas/PanelHard", "LevelManager", "levelUnlock")["sceneName"],
            "Hard03");
  // Without hard mode the notice says how to get it; twenty of each buy it on arrival.
  auto locked =
      game.Run("--scene lv0 --unset HardMode --set RedDiamonds=3", "wait 2\nclick Canvas/Hard\nwait 2\n");
  // Hard mode had to be unset because the first run saved it, and 3 red diamonds are too few to
  // buy it again on arrival.
  EXPECT_TRUE(GameRunner::Active(locked, "Canvas/HardLocked"));
  // No script is given: five frames in the menu are enough for the purchase, which takes 20 red
  // from 20 and leaves 0.
  auto unlocked = game.Run("--scene lv0 --set RedDiamonds=20 --set BlueDiamonds=20 --frames 5");
  EXPECT_TRUE(GameRunner::Active(unlocked, "Canvas/HardUnlocked"));
  EXPECT_EQ(unlocked.state["game"]["hardMode"], true);
  EXPECT_EQ(GameRunner::Setting(unlocked, "RedDiamonds"), 0);
}

}  // namespace
}  // namespace ef::test
