#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/scene_list.hpp"
#include "engine/resources/assets.hpp"
#include "game/levels/entity_kinds.hpp"
#include "game/levels/level_file.hpp"

namespace ef {
namespace {

namespace fs = std::filesystem;

// Levels that ship a script with the given extension beside them.
std::vector<std::string> LevelsWithScript(const std::string& extension) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(EF_TEST_ASSETS) / "levels"))
    if (entry.path().extension() == ".level" &&
        fs::exists(fs::path(entry.path()).replace_extension(extension)))
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> LevelsWithSolutions() { return LevelsWithScript(".solution"); }

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The commands of a script, without blanks and comments.
std::vector<std::string> Commands(const std::string& script) {
  std::vector<std::string> commands;
  std::string line;
  std::istringstream lines(script);
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    line.erase(0, line.find_first_not_of(" \t"));
    if (!line.empty()) commands.push_back(line);
  }
  return commands;
}

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 8192> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  pclose(pipe);
  return out;
}

const nlohmann::json* FindComponent(const nlohmann::json& state, const std::string& type) {
  for (const auto& o : state["objects"])
    for (const auto& c : o["components"])
      if (c["type"] == type) return &c;
  return nullptr;
}

// Plays a level headless at `fps` frames a second through an input script from a
// fresh profile in `data` and reads the state dump; false when the game printed none.
bool PlayScript(const std::string& name, const fs::path& script, int fps, const fs::path& data,
                nlohmann::json& dump, std::stringstream& log) {
  fs::remove_all(data);
  // A purchasable level is played as bought; its refusal unbought is tested on its own.
  std::string bought = name.rfind("Hard", 0) == 0 ? " --set " + name + "=1" : "";
  std::string state =
      RunCommand(std::string(EF_BUILD_DIR) + "/emberfrost --headless --fps " + std::to_string(fps) +
                 " --scene " + name + bought + " --input " + script.string() + " --dump-state --data-dir " +
                 data.string() + " 2>" + (data.string() + ".log"));
  std::ifstream logFile(data.string() + ".log");
  log << logFile.rdbuf();
  auto start = state.find('{');
  if (start == std::string::npos) return false;
  dump = nlohmann::json::parse(state.substr(start));
  return true;
}

class SolutionTest : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

// Every level is played through its solution, as a player on one device would, at the
// rate the solutions are written in and at a fast display's, and must end won, with its
// progress saved and every diamond in the wallet.
TEST_P(SolutionTest, SolutionWinsTheLevel) {
  const auto& [name, fps] = GetParam();
  const fs::path levels = fs::path(EF_TEST_ASSETS) / "levels";
  const fs::path data = fs::temp_directory_path() / ("ef-solution-" + name + "-" + std::to_string(fps) + "-" +
                                                     std::to_string(::getpid()));
  // A solution plays until the level is won, not for a guessed number of frames; at
  // most a wait for the victory popup follows.
  auto commands = Commands(ReadText(levels / (name + ".solution")));
  while (!commands.empty() && commands.back().rfind("wait", 0) == 0) commands.pop_back();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back(), "until won");
  std::stringstream log;
  nlohmann::json dump;
  ASSERT_TRUE(PlayScript(name, levels / (name + ".solution"), fps, data, dump, log)) << log.str();
  EXPECT_TRUE(dump["input"]["errors"].empty()) << dump["input"]["errors"].dump();

  const auto* input = FindComponent(dump, "InputManager");
  ASSERT_TRUE(input);
  EXPECT_TRUE((*input)["isCalWin"].get<bool>()) << "not won\n" << log.str();

  SetAssetRoot(EF_TEST_ASSETS);
  SceneList scenes;
  ASSERT_EQ(scenes.LoadBuildList(), "");
  int index = scenes.IndexOf(name);
  const auto& settings = dump["settings"];
  if (index >= 22 && index <= 50) {
    EXPECT_EQ(settings.value("saveScenceEasy", 0), index);
  } else if (index >= 2 && index <= 21) {
    EXPECT_EQ(settings.value("saveScence", 0), index);
  }

  RegisterBasicEntityKinds();
  RegisterMechanismEntityKinds();
  std::ifstream levelFile(levels / (name + ".level"));
  std::stringstream text;
  text << levelFile.rdbuf();
  std::string error;
  auto level = ParseLevel(text.str(), name, error);
  ASSERT_TRUE(level) << error;
  int red = 0, blue = 0, white = 0;
  for (const auto* d : level->OfKind("diamond")) {
    std::string color = d->Prop("color");
    (color == "red" ? red : color == "blue" ? blue : white)++;
  }
  int walletRed = settings.value("RedDiamonds", 0), walletBlue = settings.value("BlueDiamonds", 0);
  EXPECT_EQ(walletRed + walletBlue, red + blue + white);
  EXPECT_GE(walletRed, red);
  EXPECT_GE(walletBlue, blue);
  fs::remove_all(data);
  fs::remove(data.string() + ".log");
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionTest,
                         ::testing::Combine(::testing::ValuesIn(LevelsWithSolutions()),
                                            ::testing::Values(60, 144)),
                         [](const auto& info) {
                           return std::get<0>(info.param) + "_at" + std::to_string(std::get<1>(info.param));
                         });

class FailScriptTest : public ::testing::TestWithParam<std::string> {};

// A level's wrong attempt (one hero alone, the wrong order, too slow) plays to its
// end, or gets stuck where the level stops it, and leaves the level unwon.
TEST_P(FailScriptTest, WrongAttemptDoesNotWin) {
  const std::string name = GetParam();
  const fs::path levels = fs::path(EF_TEST_ASSETS) / "levels";
  const fs::path data = fs::temp_directory_path() / ("ef-fail-" + name + "-" + std::to_string(::getpid()));
  std::stringstream log;
  nlohmann::json dump;
  ASSERT_TRUE(PlayScript(name, levels / (name + ".fail"), 60, data, dump, log)) << log.str();
  // A step the level never lets finish (walking into a shut gate) is how an attempt
  // fails; any other script error means the attempt is broken, not wrong.
  for (const auto& error : dump["input"]["errors"])
    EXPECT_NE(error.get<std::string>().find(": step not done after "), std::string::npos) << error;
  EXPECT_TRUE(dump["input"]["finished"].get<bool>());
  const auto* input = FindComponent(dump, "InputManager");
  ASSERT_TRUE(input);
  EXPECT_FALSE((*input)["isCalWin"].get<bool>()) << "the wrong attempt won\n" << log.str();
  EXPECT_EQ(dump["settings"].value("saveScence", 0), 0);
  fs::remove_all(data);
  fs::remove(data.string() + ".log");
}

INSTANTIATE_TEST_SUITE_P(Levels, FailScriptTest, ::testing::ValuesIn(LevelsWithScript(".fail")),
                         [](const auto& info) { return info.param; });

// Every level that ships a solution ships a wrong attempt too.
TEST(LevelScriptsTest, EverySolvedLevelHasAFailingAttempt) {
  for (const auto& name : LevelsWithSolutions())
    EXPECT_TRUE(fs::exists(fs::path(EF_TEST_ASSETS) / "levels" / (name + ".fail")))
        << name << " has no .fail script";
}

}  // namespace
}  // namespace ef
