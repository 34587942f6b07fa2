#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ef {

struct RunOptions {
  bool headless = false;
  std::string scene;  // name or build index; empty = the first scene of the build list
  std::optional<long> frames;
  std::optional<double> seconds;
  // Headless frames per second; input scripts count their frames at 60 whatever this is.
  float framesPerSecond = 60;
  std::string inputFile;
  bool dumpState = false;
  std::string screenshot;
  bool checkAssets = false;
  bool verbose = false;
  // Headless frames paced to the wall clock, so a headless game is a real network peer.
  bool realtime = false;
  // "HOST:PORT": the room server every connection uses, instead of the region list.
  std::string server;
  // Saved settings written before the first scene loads: "KEY=VALUE" (a whole number
  // is stored as one, anything else as text) and keys to delete.
  std::vector<std::string> settingsToSet;
  std::vector<std::string> settingsToUnset;
  // Test hooks: every rewarded video ends so ("finished", "skipped", "failed"), and
  // web requests may use plain http to a test's own server on 127.0.0.1.
  std::string adOutcome;
  bool allowLoopbackHttp = false;
};

// Runs the game (or the asset check) and returns the process exit code.
int Run(const RunOptions& options);

}  // namespace ef
