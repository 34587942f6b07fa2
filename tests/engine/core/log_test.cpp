#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace ef {
namespace {

// What one sink saw. The sink itself takes no lock: the log calls it one line at
// a time, and reading it once it has been swapped out is safe.
struct Seen {
  int lines = 0;
  int broken = 0;
  void Take(std::string_view line) {
    ++lines;
    if (line.rfind("worker ", 0) != 0 || line.find(" line ") == std::string_view::npos) ++broken;
  }
};

// The embedded server logs on its thread while the game logs on the main one and
// tests swap their capturing sinks in and out.
TEST(LogTest, LinesFromManyThreadsReachTheSinksWhileTheyAreSwapped) {
  constexpr int kWorkers = 4, kLinesEach = 500, kSwaps = 200;
  Seen first, second;
  std::atomic<int> running{kWorkers};
  std::vector<std::thread> workers;
  SetLogSink([&first](std::string_view line) { first.Take(line); });
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([w, &running] {
      for (int i = 0; i < kLinesEach; ++i) Log("worker {} line {}", w, i);
      --running;
    });
  for (int swap = 0; swap < kSwaps || running > 0; ++swap) {
    if (swap % 2 == 0)
      SetLogSink([&second](std::string_view line) { second.Take(line); });
    else
      SetLogSink([&first](std::string_view line) { first.Take(line); });
    std::this_thread::yield();
  }
  for (auto& t : workers) t.join();
  SetLogSink(nullptr);
  EXPECT_EQ(first.lines + second.lines, kWorkers * kLinesEach) << "every line reaches exactly one sink";
  EXPECT_EQ(first.broken + second.broken, 0);
  Log("after the sink is removed");
  EXPECT_EQ(first.lines + second.lines, kWorkers * kLinesEach);
}

TEST(LogTest, ASinkThatLogsDoesNotWaitOnItself) {
  std::vector<std::string> seen;
  SetLogSink([&seen](std::string_view line) {
    seen.emplace_back(line);
    Log("echo of {}", line);
  });
  Log("first");
  SetLogSink(nullptr);
  EXPECT_EQ(seen, std::vector<std::string>{"first"}) << "the sink's own line goes to stderr only";
}

}  // namespace
}  // namespace ef
