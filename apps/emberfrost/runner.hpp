#pragma once

#include <optional>
#include <string>

namespace ef {

struct RunOptions {
  bool headless = false;
  std::string scene;  // name or build index; empty = the first scene of the build list
  std::optional<long> frames;
  std::optional<double> seconds;
  std::string inputFile;
  bool dumpState = false;
  std::string screenshot;
  bool checkAssets = false;
};

// Runs the game (or the asset check) and returns the process exit code.
int Run(const RunOptions& options);

}  // namespace ef
