/*
 * Checks the "until" script command, from parsing its text to ending a run, and the pad keys that
 * act as keyboard keys. The script tests share one path: conditions are registered,
 * ParseInputScript fills an InputScript, the script is moved into an InputScriptPlayer, and
 * Engine::Frame drives that player in steps of 1/60 s. Finished() and Errors() then tell the
 * outcome. The key test needs no engine and calls Input directly; that state is static, so it is
 * reset between cases.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/scene_conditions.hpp"

namespace ef {
namespace {

TEST(UntilTest, ParsesConditionsWordsAndSeconds) {
  RegisterSceneConditions();
  // Words are counted per condition, and one number may follow them as the time limit. Scene takes
  // one word, so in "scene lv0 5" the 5 is seconds; near takes two, so in "near Level/Ferry 12.5
  // 3" the 12.5 is the x and only the 3 is the limit. A last word that is no valid limit, such as
  // "soon" or "-4", is reported as a wrong number of words.
  struct Case {
    const char* text;
    const char* error;  // empty: parses
  } cases[] = {
      {"until scene lv0\n", ""},
      {"until scene lv0 5\n", ""},
      {"until active Canvas/PopEasy 2.5s\n", ""},
      {"until\n", "s:1: until: takes one of "},
      {"until sunrise\n", "s:1: until: takes one of "},
      {"until scene\n", "s:1: until: scene takes 1 word(s)"},
      {"until scene lv0 soon\n", "s:1: until: scene takes 1 word(s)"},
      {"until scene lv0 -4\n", "s:1: until: scene takes 1 word(s)"},
      {"until scene lv0 4 5\n", "s:1: until: scene takes 1 word(s)"},
      {"until near Level/Ferry 12.5\n", ""},
      {"until near Level/Ferry 12.5 3\n", ""},
      {"until near Level/Ferry\n", "s:1: until: near takes 2 word(s)"},
      {"until near Level/Ferry east\n", "s:1: until: near takes a path and the x to wait for"},
  };
  for (const auto& c : cases) {
    InputScript script;
    std::string error;
    bool ok = ParseInputScript(c.text, "s", script, error);
    EXPECT_EQ(ok, *c.error == 0) << c.text << error;
    if (*c.error) {
      // rfind from position 0 can match only at the start, so the rest of the message, such as a
      // list of known conditions, is left open.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
  }
}

// A wait that does not come true stops the run with the line, after its own seconds.
TEST(UntilTest, WaitsForTheConditionOrStopsAfterItsSeconds) {
  // Static, so the predicate reads it without a capture and it still exists if the registered
  // condition outlives this test.
  static bool ready = false;
  // The 0 says the condition takes no words of its own, so the 2 in "until ready 2" is already the
  // time limit.
  RegisterUntilCondition("ready", 0, [](const std::vector<std::string>&, std::string&) -> UntilPredicate {
    return [] { return ready; };
  });
  struct Case {
    const char* name;
    const char* text;
    int readyAtFrame;  // -1: never
    int frames;
    std::string error;
  } cases[] = {
      {"holds at once", "until ready\npress Up\n", 0, 5, ""},
      {"holds later", "until ready 2\n", 60, 100, ""},
      {"never: stops after 1 second", "until ready 1\nwait 5\n", -1, 100,
       "s:1: until ready: still not so after 1 seconds"},
  };
  for (const auto& c : cases) {
    // The flag keeps its value between cases, so a case that ended with it true would let the next
    // one pass at once.
    ready = false;
    Engine engine;
    engine.AddSystem<InputFrameSystem>();
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(c.text, "s", script, error)) << error;
    auto* player = engine.AddSystem<InputScriptPlayer>(std::move(script), "s");
    int finishedAt = -1;
    for (int i = 0; i < c.frames; ++i) {
      // Set before Frame, so the player can see the change within frame i.
      if (i == c.readyAtFrame) ready = true;
      engine.Frame(1.f / 60);
      if (finishedAt < 0 && player->Finished()) finishedAt = i;
    }
    EXPECT_TRUE(player->Finished()) << c.name;
    if (c.error.empty()) {
      EXPECT_TRUE(player->Errors().empty()) << c.name;
    } else {
      ASSERT_EQ(player->Errors().size(), 1u) << c.name;
      EXPECT_EQ(player->Errors()[0], c.error) << c.name;
      // One second is 60 frames of 1/60 s; the margin of 2 covers rounding in the summed time. Had
      // the run gone on to "wait 5", it would need 300 more frames and not finish within the 100
      // given.
      EXPECT_NEAR(finishedAt, 60, 2) << c.name;
    }
  }
}

TEST(UntilTest, SceneAndActiveConditionsReadTheEngine) {
  RegisterSceneConditions();
  Engine engine;
  engine.AddSystem<InputFrameSystem>();
  auto* panel = engine.CreateObject("Panel");
  engine.CreateObject("Button", panel);
  panel->SetActive(false);
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("until active Panel/Button 1\n", "s", script, error));
  auto* player = engine.AddSystem<InputScriptPlayer>(std::move(script), "s");
  // Ten frames are about 0.17 s, well inside the limit of 1 second, so neither the condition nor
  // the timeout may have ended the wait yet.
  for (int i = 0; i < 10; ++i) engine.Frame(1.f / 60);
  EXPECT_FALSE(player->Finished()) << "a hidden parent keeps the button inactive";
  panel->SetActive(true);
  engine.Frame(1.f / 60);
  EXPECT_TRUE(player->Finished());
  EXPECT_TRUE(player->Errors().empty());
}

TEST(GamepadKeysTest, PadButtonsStandInForTheKeysTheGameReads) {
  struct Case {
    Key pad, standsFor;
  } cases[] = {{Key::PadLeft, Key::Left},   {Key::PadRight, Key::Right}, {Key::PadUp, Key::Up},
               {Key::PadDown, Key::Down},   {Key::PadA, Key::Up},        {Key::PadB, Key::Escape},
               {Key::PadBack, Key::Escape}, {Key::PadStart, Key::Return}};
  for (const auto& c : cases) {
    Input::Reset();
    Input::SetKey(c.pad, true);
    EXPECT_TRUE(Input::GetKey(c.standsFor)) << KeyName(c.pad);
    EXPECT_TRUE(Input::GetKeyDown(c.standsFor)) << KeyName(c.pad);
    EXPECT_FALSE(Input::GetKeyDownExact(c.standsFor)) << KeyName(c.pad);
    EXPECT_EQ(KeyFromName(KeyName(c.pad)), c.pad);
    // Starts a new frame so that the release is not in the same frame as the press.
    Input::NewFrame();
    Input::SetKey(c.pad, false);
    EXPECT_TRUE(Input::GetKeyUp(c.standsFor)) << KeyName(c.pad);
  }
  // Up is still held by the keyboard when the pad lets go: it has not gone up.
  Input::Reset();
  Input::SetKey(Key::Up, true);
  Input::SetKey(Key::PadA, true);
  Input::NewFrame();
  Input::SetKey(Key::PadA, false);
  EXPECT_FALSE(Input::GetKeyUp(Key::Up));
  // A press taken by one reader is gone for the rest of the frame, pad included.
  Input::Reset();
  Input::SetKey(Key::PadB, true);
  EXPECT_TRUE(Input::BackPressed());
  Input::ConsumeKeyDown(Key::Escape);
  EXPECT_FALSE(Input::BackPressed());
  EXPECT_TRUE(Input::GetKey(Key::Escape)) << "still held";
  // Leaves no key held for tests that run later in the same process.
  Input::Reset();
}

// A script boards a moving platform where it is, not after a wait guessed at one display rate.
TEST(UntilTest, NearWaitsForAMovingObjectToReachAPlace) {
  RegisterSceneConditions();
  Engine engine;
  engine.AddSystem<InputFrameSystem>();
  auto* ferry = engine.CreateObject("Ferry");
  InputScript script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("until near Ferry 3 5\n", "s", script, error)) << error;
  auto* player = engine.AddSystem<InputScriptPlayer>(std::move(script), "s");
  int arrivedAt = -1;
  // Frame i sees the ferry at x = 0.05 * i, so it first comes within 0.1 of 3 at i = 58, where x =
  // 2.9. The limit of 5 seconds is 300 frames, past the end of this loop, so a finish here cannot
  // be a timeout.
  for (int i = 0; i < 120 && arrivedAt < 0; ++i) {
    ferry->transform().SetPosition({i * 0.05f, 0, 0});
    engine.Frame(1.f / 60);
    if (player->Finished()) arrivedAt = i;
  }
  EXPECT_TRUE(player->Errors().empty());
  EXPECT_NEAR(arrivedAt, 58, 1) << "within 0.1 of x = 3 at 0.05 a frame";
}

}  // namespace
}  // namespace ef
