/*
 * Parses small input scripts and plays them against an engine frame by frame. The parser turns
 * text into steps or an error that starts with the file and line; InputScriptPlayer then works
 * through the steps as an engine system, setting keys that components read in their Update.
 * KeyWatcher and Counter are such components, and what they record shows on which frames a key was
 * held. Input is shared by the whole program, so the tests that read keys reset it first.
 */
#include "engine/input/input_script.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"

namespace ef {
namespace {

// A trailing "s" turns a wait from frames into seconds, so "nans" is the number nan with that
// suffix. It is refused, as is 1.6e116 seconds, although both can be read as floating-point
// numbers.
TEST(InputScriptParseTest, RejectsBadLinesWithFileAndLine) {
  struct Case {
    const char* text;
    const char* error;  // empty: parses
  } cases[] = {
      {"# only a comment\n\nwait 3\nhold Right 40\npress Up\nclick A/B\n", ""},
      {"wait 1.5s\n", ""},
      {"wait\n", "s.txt:1: wait takes"},
      {"wait -2\n", "s.txt:1: wait takes"},
      {"wait 1.6e116s\n", "s.txt:1: wait takes"},
      {"wait nans\n", "s.txt:1: wait takes"},
      {"hold Sideways\n", "s.txt:1: unknown key \"Sideways\""},
      {"wait 1\njump\n", "s.txt:2: unknown command \"jump\""},
      {"press Up 3\n", "s.txt:1: only hold takes a duration"},
      {"click\n", "s.txt:1: click takes one object path"},
      {"hold Left 1 2\n", "s.txt:1: too many words"},
  };
  for (const auto& c : cases) {
    InputScript script;
    std::string error;
    bool ok = ParseInputScript(c.text, "s.txt", script, error);
    if (*c.error == 0) {
      EXPECT_TRUE(ok) << c.text << error;
    } else {
      EXPECT_FALSE(ok) << c.text;
      // A match at position 0 tests for a prefix, so the wording after it may vary.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
  }
}

// Records what the game would see of a key on every frame.
class KeyWatcher : public Component {
 public:
  std::vector<char> frames;
  // Writes one letter a frame. Up is asked first, so a frame where Up goes down is a D even if
  // Right is held.
  void Update() override {
    frames.push_back(Input::GetKeyDown(Key::Up) ? 'D' : Input::GetKey(Key::Right) ? 'R' : '.');
  }
};

TEST(InputScriptPlayerTest, HoldsPressesAndWaitsFrameByFrame) {
  Input::Reset();
  Engine engine;
  engine.AddSystem<InputFrameSystem>();
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("wait 2\nhold Right 3\npress Up\nwait 1\n", "s", script, error));
  auto* player = engine.AddSystem<InputScriptPlayer>(std::move(script), "s");
  auto* watcher = engine.CreateObject("w")->AddComponent<KeyWatcher>();
  for (int i = 0; i < 8; ++i) engine.Frame(1.f / 60);
  // Two frames of waiting, three of Right, one press, one more wait and one frame after the end
  // make the eight.
  EXPECT_EQ(std::string(watcher->frames.begin(), watcher->frames.end()), "..RRRD..");
  EXPECT_TRUE(player->Finished());
  EXPECT_FALSE(Input::GetKey(Key::Up));
}

// A closed-loop step: holds Right until the watched count reaches a target.
class CountTo : public ScriptStep {
 public:
  CountTo(int target, const int* count) : target_(target), count_(count) {}
  // Called again until it returns true. With a target of 5, Right is held for five frames; the
  // next call sees the count reached and lets go before Counter updates, so the count does not run
  // over. A negative target sets error and also returns true, since the count is never below zero.
  bool Run(std::string& error) override {
    if (target_ < 0) error = "cannot count below zero";
    Input::SetKey(Key::Right, *count_ < target_);
    return *count_ >= target_;
  }

 private:
  int target_;
  // Read afresh on each call, so the int must outlive the step.
  const int* count_;
};

class Counter : public Component {
 public:
  // Static, so the command below can take its address before a Counter exists.
  static inline int count = 0;
  void Update() override {
    if (Input::GetKey(Key::Right)) ++count;
  }
};

TEST(InputScriptPlayerTest, GameStepsRunUntilDoneAndFailWithTheirLine) {
  // The words passed in leave out the command itself, so a bare "count" gives none. The error set
  // here stops the parse, which puts file, line and command name in front of it.
  RegisterScriptCommand("count", [](const std::vector<std::string>& words, std::string& error) {
    std::unique_ptr<ScriptStep> step;
    if (words.size() != 1)
      error = "takes a number";
    else
      step = std::make_unique<CountTo>(std::stoi(words[0]), &Counter::count);
    return step;
  });
  InputScript script;
  std::string error;
  EXPECT_FALSE(ParseInputScript("count\n", "s", script, error));
  EXPECT_EQ(error, "s:1: count: takes a number");

  Input::Reset();
  Counter::count = 0;
  Engine engine;
  engine.AddSystem<InputFrameSystem>();
  // "count -1" parses, because the command accepts any number, and fails when its step runs. The
  // player's error therefore carries the line but no command name.
  ASSERT_TRUE(ParseInputScript("count 5\nwait 2\ncount -1\nwait 9\n", "s", script, error));
  auto* player = engine.AddSystem<InputScriptPlayer>(std::move(script), "s");
  engine.CreateObject("c")->AddComponent<Counter>();
  for (int i = 0; i < 20; ++i) engine.Frame(1.f / 60);
  EXPECT_EQ(Counter::count, 5);
  EXPECT_TRUE(player->Finished()) << "a failed step stops the script";
  ASSERT_EQ(player->Errors().size(), 1u);
  EXPECT_EQ(player->Errors()[0], "s:3: cannot count below zero");
}

TEST(InputScriptPlayerTest, PointerCommandsReportWhenNoUiIsThere) {
  Engine engine;
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("click CanvasController/ButtonSwap\n", "s", script, error));
  // The driver is set for the whole program, so it is cleared here rather than taken to be absent.
  // The click parses as usual and fails when it is played.
  SetPointerDriver(nullptr);
  auto* player = engine.AddSystem<InputScriptPlayer>(std::move(script), "s");
  engine.Frame(1.f / 60);
  auto state = player->DumpState();
  ASSERT_EQ(state["errors"].size(), 1u);
  EXPECT_EQ(state["errors"][0], "s:1: no UI to press \"CanvasController/ButtonSwap\"");
}

}  // namespace
}  // namespace ef
