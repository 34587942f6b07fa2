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

const fs::path kLevels = fs::path(EF_TEST_ASSETS) / "levels";

// The levels that ship a script with this extension beside them.
std::vector<std::string> LevelsWith(const std::string& extension) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kLevels))
    if (entry.path().extension() == ".level" &&
        fs::exists(fs::path(entry.path()).replace_extension(extension)))
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> LevelsWithSolutions() { return LevelsWith(".solution"); }
std::vector<std::string> LevelsWithFailures() { return LevelsWith(".fail"); }

std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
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

// One headless play of a level with a script from a fresh profile: the state dump
// (null when the game printed none) and what it wrote on stderr.
struct Replay {
  nlohmann::json dump;
  std::string log;
};

Replay Play(const std::string& name, const std::string& extension) {
  const fs::path data = fs::temp_directory_path() /
                        ("ef-" + extension.substr(1) + "-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(data);
  std::string state =
      RunCommand(std::string(EF_BUILD_DIR) + "/emberfrost --headless --scene " + name + " --input " +
                 (kLevels / (name + extension)).string() + " --dump-state --data-dir " + data.string() +
                 " 2>" + (data.string() + ".log"));
  Replay replay;
  replay.log = ReadText(data.string() + ".log");
  if (auto start = state.find('{'); start != std::string::npos)
    replay.dump = nlohmann::json::parse(state.substr(start), nullptr, false);
  fs::remove_all(data);
  fs::remove(data.string() + ".log");
  return replay;
}

bool Won(const nlohmann::json& dump) {
  const auto* input = FindComponent(dump, "InputManager");
  return input && input->value("isCalWin", false);
}

// The last line of a script that is neither blank nor a comment.
std::string LastCommand(const std::string& script) {
  std::string last, line;
  std::istringstream lines(script);
  while (std::getline(lines, line)) {
    line = line.substr(0, line.find('#'));
    line.erase(line.find_last_not_of(" \t\r") + 1);
    line.erase(0, line.find_first_not_of(" \t"));
    if (!line.empty()) last = line;
  }
  return last;
}

class SolutionTest : public ::testing::TestWithParam<std::string> {};

// Every level is played through its solution, as a player on one device would,
// and must end won, with its progress saved and every diamond in the wallet.
TEST_P(SolutionTest, SolutionWinsTheLevel) {
  const std::string name = GetParam();
  const fs::path levels = kLevels;
  // A solution ends when the level is won, not after a guessed number of frames.
  EXPECT_EQ(LastCommand(ReadText(levels / (name + ".solution"))), "until won");
  Replay replay = Play(name, ".solution");
  const auto& dump = replay.dump;
  const auto& log = replay.log;
  ASSERT_TRUE(dump.is_object()) << log;
  EXPECT_TRUE(dump["input"]["errors"].empty()) << dump["input"]["errors"].dump();
  ASSERT_TRUE(FindComponent(dump, "InputManager"));
  EXPECT_TRUE(Won(dump)) << "not won\n" << log;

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
  std::string error;
  auto level = ParseLevel(ReadText(levels / (name + ".level")), name, error);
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
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionTest, ::testing::ValuesIn(LevelsWithSolutions()),
                         [](const auto& info) { return info.param; });

class FailedAttemptTest : public ::testing::TestWithParam<std::string> {};

// A level's failing script plays a wrong attempt (one hero alone, or the heroes in
// the wrong order) to its end without a script error, and the level is not won:
// one hero cannot play its whole part and leave the other to play the rest.
TEST_P(FailedAttemptTest, WrongAttemptDoesNotWin) {
  const std::string name = GetParam();
  Replay replay = Play(name, ".fail");
  ASSERT_TRUE(replay.dump.is_object()) << replay.log;
  EXPECT_TRUE(replay.dump["input"]["errors"].empty()) << replay.dump["input"]["errors"].dump();
  ASSERT_TRUE(FindComponent(replay.dump, "InputManager"));
  EXPECT_FALSE(Won(replay.dump)) << name << ".fail wins the level";
}

INSTANTIATE_TEST_SUITE_P(Levels, FailedAttemptTest, ::testing::ValuesIn(LevelsWithFailures()),
                         [](const auto& info) { return info.param; });

// Every level that ships a solution ships a failing attempt too.
TEST(LevelScriptsTest, EverySolvedLevelHasAFailingAttempt) {
  for (const auto& name : LevelsWithSolutions())
    EXPECT_TRUE(fs::exists(kLevels / (name + ".fail"))) << name << " has no .fail script";
}

}  // namespace
}  // namespace ef
