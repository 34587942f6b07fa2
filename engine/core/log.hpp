#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace ef {

// Plain lines on stderr; errors start with "ERROR: ". Tests may capture the lines.
void LogLine(std::string_view line);
void LogErrorLine(std::string_view message);

template <typename... Args>
void Log(fmt::format_string<Args...> format, Args&&... args) {
  LogLine(fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  LogErrorLine(fmt::format(format, std::forward<Args>(args)...));
}

// Tracing lines of the game: they reach the sink always, but stderr only when verbose.
void LogDebugLine(std::string_view line);
void SetVerboseLogging(bool verbose);

template <typename... Args>
void LogDebug(fmt::format_string<Args...> format, Args&&... args) {
  LogDebugLine(fmt::format(format, std::forward<Args>(args)...));
}

// Every logged line also goes to the sink, when one is set (nullptr removes it).
// Lines of every thread reach the sink one at a time, and once SetLogSink returns
// the sink it replaced is not called again.
using LogSink = std::function<void(std::string_view line)>;
void SetLogSink(LogSink sink);

}  // namespace ef
