/*
 * Drives coroutines and delayed calls on one component by stepping the engine a frame at a time,
 * with no real clock involved. Sequencer's routines append a word to its log as they pass each
 * point, so a test compares the log with the order it expects. Frames are 1/60 s long unless a
 * test says otherwise, which makes 60 of them one second. The engine's routine count and IsRunning
 * show whether a stopped routine is really gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"

namespace ef {
namespace {

class Sequencer : public Component {
 public:
  std::vector<std::string> log;
  int pings = 0;

  Routine ScaledThenMark() {
    co_await Seconds(1);
    log.push_back("scaled");
  }
  Routine RealThenMark() {
    co_await RealSeconds(1);
    log.push_back("real");
  }
  // Logs before it waits, so the log holds one tick from the start plus one for each frame it was
  // resumed in.
  Routine Ticker() {
    for (;;) {
      log.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine Inner() {
    log.push_back("inner start");
    co_await NextFrame();
    log.push_back("inner end");
  }
  Routine Outer() {
    log.push_back("outer start");
    co_await Inner();
    log.push_back("outer end");
  }
  Routine WaitForFlag(bool* flag) {
    co_await Until([flag] { return *flag; });
    log.push_back("flag");
  }
  // The object goes inactive while this routine is still running on it, which ends the routine at
  // its next wait; "after" would show that it was wrongly resumed.
  Routine DeactivateSelf() {
    log.push_back("before");
    gameObject()->SetActive(false);
    co_await NextFrame();
    log.push_back("after");
  }
  Routine EndAndFixed() {
    co_await EndOfFrame();
    log.push_back("end of frame");
    co_await FixedStep();
    log.push_back("fixed step");
  }
  void Ping() { ++pings; }
  // A name too long to sit inside a string's own storage.
  void PingOnceThenStopRepeating() {
    ++pings;
    CancelInvoke("PingOnceThenStopRepeating");
  }
};

EF_COMPONENT(Sequencer) {
  t.Op("Ping", &Sequencer::Ping).Op("PingOnceThenStopRepeating", &Sequencer::PingOnceThenStopRepeating);
}

// The engine is declared before seq because seq's initializer creates its object through it. SetUp
// runs once both exist, which is still before a test calls an operation by name.
class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { DescribeSequencer(TypeRegistry::Get()); }
  void Frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  Engine engine;
  Sequencer* seq = engine.CreateObject("seq")->AddComponent<Sequencer>();
};

// 120 frames are two real seconds, enough for the real wait, while the scaled clock stands at 0.
// With the scale back at 1 the scaled wait still needs its whole second, 60 frames, and 61 cover
// it.
TEST_F(RoutineTest, PausedTimeHoldsScaledWaitsButNotRealOnes) {
  Time::timeScale = 0;
  seq->StartRoutine(seq->ScaledThenMark());
  seq->StartRoutine(seq->RealThenMark());
  Frames(120);
  EXPECT_EQ(seq->log, std::vector<std::string>{"real"});
  Time::timeScale = 1;
  Frames(61);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"real", "scaled"}));
}

// 59 frames of 1/60 s stop just short of one second and the 60th reaches it.
TEST_F(RoutineTest, ScaledWaitEndsOnTheFrameItsTimeIsReached) {
  seq->StartRoutine(seq->ScaledThenMark());
  Frames(59);
  EXPECT_TRUE(seq->log.empty());
  Frames(1);
  EXPECT_EQ(seq->log, std::vector<std::string>{"scaled"});
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrame) {
  seq->StartRoutine(seq->Ticker(), "ticker");
  EXPECT_EQ(seq->log.size(), 1u);
  Frames(3);
  EXPECT_EQ(seq->log.size(), 4u);
  seq->StopRoutine("ticker");
  Frames(3);
  EXPECT_EQ(seq->log.size(), 4u);
  EXPECT_EQ(engine.Routines().Count(), 0);
}

TEST_F(RoutineTest, StopByHandleLeavesOthersRunning) {
  auto first = seq->StartRoutine(seq->Ticker());
  seq->StartRoutine(seq->ScaledThenMark());
  seq->StopRoutine(first);
  EXPECT_FALSE(engine.Routines().IsRunning(first));
  Frames(60);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"tick", "scaled"}));
}

// Inner runs to its first wait inside the same StartRoutine call. When it ends, Outer goes on in
// that same frame, without waiting for another.
TEST_F(RoutineTest, AwaitingASubRoutineResumesWhenItEnds) {
  seq->StartRoutine(seq->Outer());
  EXPECT_EQ(seq->log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
  seq->StartRoutine(seq->Ticker());
  seq->gameObject()->SetActive(false);
  Frames(3);
  EXPECT_EQ(seq->log.size(), 1u);
  seq->gameObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(seq->log.size(), 1u) << "a stopped routine does not come back";
}

// The routine is gone before StartRoutine returns: the handle it gives back must
// not come from the routine's freed bookkeeping (AddressSanitizer sees that read).
TEST_F(RoutineTest, ARoutineThatDeactivatesItsObjectEndsCleanly) {
  RoutineHandle first = seq->StartRoutine(seq->DeactivateSelf());
  EXPECT_TRUE(first);
  EXPECT_FALSE(engine.Routines().IsRunning(first));
  seq->gameObject()->SetActive(true);
  RoutineHandle second = seq->StartRoutine(seq->DeactivateSelf());
  EXPECT_TRUE(second);
  // Ids are not reused, so a handle kept from an ended routine does not match a later one.
  EXPECT_NE(second.id, first.id);
  Frames(2);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"before", "before"}));
  EXPECT_EQ(engine.Routines().Count(), 0);
}

TEST_F(RoutineTest, DestroyingTheComponentStopsItsRoutines) {
  seq->StartRoutine(seq->Ticker());
  Destroy(seq->gameObject());
  Frames(2);
  EXPECT_EQ(engine.Routines().Count(), 0);
}

// The first frame ends with EndAndFixed waiting for a fixed step, which 0.01 s does not bring but
// 0.02 s does. In the second frame that step comes before the Until condition is looked at, hence
// "fixed step" ahead of "flag".
TEST_F(RoutineTest, UntilAndEndOfFrameAndFixedStep) {
  bool flag = false;
  seq->StartRoutine(seq->WaitForFlag(&flag));
  seq->StartRoutine(seq->EndAndFixed());
  Frames(1, 0.01f);  // no fixed step is due yet
  EXPECT_EQ(seq->log, std::vector<std::string>{"end of frame"});
  flag = true;
  Frames(1, 0.01f);
  EXPECT_EQ(seq->log, (std::vector<std::string>{"end of frame", "fixed step", "flag"}));
}

TEST_F(RoutineTest, InvokeCallsByNameAfterItsDelayAndCancels) {
  seq->Invoke("Ping", 0.5f);
  EXPECT_TRUE(seq->IsInvoking("Ping"));
  Frames(29);
  EXPECT_EQ(seq->pings, 0);
  Frames(1);
  EXPECT_EQ(seq->pings, 1);

  // The cancelled call must not fire: three repeats on top of the first ping give 4, and a
  // surviving call would make it 5.
  seq->Invoke("Ping", 0.1f);
  seq->CancelInvoke("Ping");
  seq->InvokeRepeating("Ping", 0, 0.5f);
  Frames(61);
  EXPECT_EQ(seq->pings, 4) << "repeating at 0, 0.5 and 1.0 seconds";
  seq->CancelInvoke();
  Frames(60);
  EXPECT_EQ(seq->pings, 4);
}

TEST_F(RoutineTest, ARepeatingCallCancelsItsOwnRepeatFromInside) {
  // The cancel comes from within the call being repeated. At 0.1 s apart, one second would
  // otherwise bring about ten pings.
  seq->InvokeRepeating("PingOnceThenStopRepeating", 0, 0.1f);
  Frames(60);
  EXPECT_EQ(seq->pings, 1);
  EXPECT_FALSE(seq->IsInvoking("PingOnceThenStopRepeating"));
}

TEST_F(RoutineTest, SendMessageAndCallsThatDoNotFit) {
  seq->gameObject()->SendMessage("Ping");
  EXPECT_EQ(seq->pings, 1);
  EXPECT_FALSE(seq->CallOperation("Ping", {Value(3)})) << "too many arguments are refused, not crashed on";
  EXPECT_FALSE(seq->CallOperation("Nothing"));
  EXPECT_EQ(seq->pings, 1);
}

}  // namespace
}  // namespace ef
