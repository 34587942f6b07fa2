#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/levels/level_file.hpp"

namespace ef {

// Builds the full scene of a level: the shared level base (controls, popups,
// counter, camera, sounds) with the level's ground, pools, heroes, doors and
// diamonds, and the base's references pointed at them. Returns "" or the error.
std::string ExpandLevel(const LevelData& level, nlohmann::json& scene);

// Where the parts of an expanded level live, for code and tests that look them up.
namespace level_paths {
inline constexpr const char* kFire = "Fire";
inline constexpr const char* kIce = "Ice";
inline constexpr const char* kDoorFire = "Level/DoorFire";
inline constexpr const char* kDoorIce = "Level/DoorIce";
}  // namespace level_paths

}  // namespace ef
