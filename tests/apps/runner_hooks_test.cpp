/*
 * Starts the built game as a separate process and checks its command-line hooks from outside,
 * through exit status, printed text and the dumped state. GameRunner::Run takes the options, with
 * an input script as an optional second argument, and its result carries status, output and state.
 * Runs made through one GameRunner share a save, so a later run can check what an earlier one
 * wrote. The last test goes through RunProgram instead, because it has to set environment
 * variables for the child.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/game_runner.hpp"
#include "tests/support/run_program.hpp"

namespace ef::test {
namespace {

TEST(RunnerHooksTest, SetAndUnsetWriteTheSaveBeforeTheFirstScene) {
  GameRunner game;
  // "Empty=" has a key and an equals sign, so it is accepted and stores an empty text; NoValue
  // further down has no equals sign and fails the run.
  auto r = game.Run(
      "--scene demo_core --set Lives=3 --set Name=Ayşe --set Odd=12abc --set Negative=-4 --set Empty=");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(GameRunner::Setting(r, "Lives"), 3);
  EXPECT_EQ(GameRunner::Setting(r, "Negative"), -4);
  EXPECT_EQ(GameRunner::Setting(r, "Name"), "Ayşe");
  EXPECT_EQ(GameRunner::Setting(r, "Odd"), "12abc") << "not a whole number, so text";
  EXPECT_EQ(GameRunner::Setting(r, "Empty"), "");
  // This run sets nothing, so the Lives it reports can only come from the save written by the run
  // before. NeverThere was not set above, and removing it must still leave the exit status at 0.
  auto again = game.Run("--scene demo_core --unset Name --unset NeverThere");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(GameRunner::Setting(again, "Name").is_null());
  EXPECT_EQ(GameRunner::Setting(again, "Lives"), 3) << "kept in the save";
  auto bad = game.Run("--scene demo_core --set NoValue");
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.output.find("ERROR: --set NoValue: expected KEY=VALUE"), std::string::npos) << bad.output;
}

TEST(RunnerHooksTest, TheGameSectionAndTheFocusedFlag) {
  GameRunner game;
  auto menu = game.Run("--scene lv0", "wait 2\npress Down\nwait 1\nclick Canvas/SoundOn\nwait 1\n");
  ASSERT_EQ(menu.status, 0) << menu.output;
  const auto& g = menu.state["game"];
  EXPECT_EQ(g["IsMultiplayer.Status"], false);
  EXPECT_TRUE(g["currentLevel"].is_null()) << "the menu is not a level";
  EXPECT_EQ(g["audioPaused"], true) << "the sound button paused all sound";
  EXPECT_EQ(g["AudioControl.enbaleSound"], true);
  // An assertion rather than an expectation, since the next check reads element 0.
  ASSERT_FALSE(g["adRequests"].empty());
  EXPECT_EQ(g["adRequests"][0],
            (nlohmann::json{{"operation", "showIconNavtive"}, {"parameter", "right_top_50_20"}}));
  EXPECT_TRUE(g["openedUrls"].is_array());
  int focused = 0;
  // A bool adds as 0 or 1, so the sum is the number of focused objects.
  for (const auto& o : menu.state["objects"]) focused += o["focused"].get<bool>();
  EXPECT_EQ(focused, 1);
  EXPECT_EQ(GameRunner::Object(menu, "Canvas/SoundOff")->at("focused"), true)
      << "the focus follows the click to the button that took the sound button's place";
  auto level = game.Run("--scene EasyModelv1 --frames 2");
  EXPECT_EQ(level.state["game"]["currentLevel"], 22);
}

TEST(RunnerHooksTest, TheConsoleStaysQuietUnlessVerbose) {
  GameRunner game;
  auto quiet = game.Run("--scene lv0 --frames 2");
  ASSERT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("awake()..."), std::string::npos) << quiet.output.substr(0, 400);
  EXPECT_EQ(quiet.output.find("ad channel:"), std::string::npos) << quiet.output.substr(0, 400);
  auto verbose = game.Run("--scene lv0 --frames 2 --verbose");
  EXPECT_NE(verbose.output.find("awake()..."), std::string::npos) << verbose.output.substr(0, 400);
}

// A window without a sound device: one line says so, and the game plays on silently.
TEST(RunnerHooksTest, NoSoundDeviceIsOneLineAndSilentPlay) {
  GameRunner game;
  // SDL's dummy video driver needs no display, while the audio driver name matches no driver, so
  // opening sound fails without the window failing too.
  ProgramRun run = RunProgram({std::string(EF_BUILD_DIR) + "/emberfrost", "--data-dir",
                               (game.dir() / "save").string(), "--scene", "lv0", "--frames", "3"},
                              {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=no_such_device"});
  const std::string& out = run.output;
  EXPECT_EQ(run.status, 0) << out;
  // One newline in the whole output, together with the search below, means the notice about the
  // device is all that was printed.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("no sound device"), std::string::npos) << out;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
}

}  // namespace
}  // namespace ef::test
