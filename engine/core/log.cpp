#include "engine/core/log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace ef {
namespace {

// The embedded server logs from its own thread while the game logs from the main
// one: the sink is swapped and called under one lock, so a sink sees one line at
// a time and is never called once SetLogSink has replaced it.
struct SinkSlot {
  std::mutex mutex;
  LogSink sink;
};

SinkSlot& Slot() {
  static SinkSlot slot;
  return slot;
}

// A sink that logs would wait on its own lock; its lines go to stderr only.
thread_local bool insideSink = false;

// Read on every thread that logs, written once at start-up.
std::atomic<bool> verboseLogging{false};

// Hands a line to the sink, if one is set and this is not the sink logging.
void ToSink(std::string_view line) {
  if (insideSink) return;
  SinkSlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  if (!slot.sink) return;
  struct Inside {
    Inside() { insideSink = true; }
    ~Inside() { insideSink = false; }
  } inside;
  slot.sink(line);
}
}  // namespace

void LogLine(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  ToSink(line);
}

void LogErrorLine(std::string_view message) { LogLine(fmt::format("ERROR: {}", message)); }

void LogDebugLine(std::string_view line) {
  // Without --verbose a debug line reaches only a sink (tests read them), not the console.
  if (verboseLogging)
    LogLine(line);
  else
    ToSink(line);
}

void SetVerboseLogging(bool verbose) { verboseLogging = verbose; }

void SetLogSink(LogSink sink) {
  SinkSlot& slot = Slot();
  LogSink previous;  // destroyed after the lock is released, in case that logs
  {
    std::lock_guard lock(slot.mutex);
    previous = std::exchange(slot.sink, std::move(sink));
  }
}

}  // namespace ef
