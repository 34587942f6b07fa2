#include "engine/core/log.hpp"

#include <cstdio>

namespace ef {
namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
bool verboseLogging = false;
}  // namespace

void LogLine(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  if (Sink()) Sink()(line);
}

void LogErrorLine(std::string_view message) { LogLine(fmt::format("ERROR: {}", message)); }

void LogDebugLine(std::string_view line) {
  if (verboseLogging)
    LogLine(line);
  else if (Sink())
    Sink()(line);
}

void SetVerboseLogging(bool verbose) { verboseLogging = verbose; }

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }

}  // namespace ef
