#pragma once

#include <string>
#include <vector>

namespace ef {

struct AssetReport {
  std::vector<std::string> problems;  // "file: object path: field: message"
  std::vector<std::string> unbuilt;   // build-list scenes that have no data yet
  int scenes = 0;
  int templates = 0;
};

// Loads every scene (of the build list and under assets/scenes) and every
// template file, without waking anything, and reports each problem.
AssetReport ValidateAssets();

}  // namespace ef
