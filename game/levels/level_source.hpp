#pragma once

#include "engine/core/scene_list.hpp"

namespace ef {

// Scenes named after a file in assets/levels/ (NAME.level) are built from it.
void AddLevelSource(SceneList& scenes);

// The scene of a level written as `text` (read from `file`, for messages); nullopt
// with the error when the level does not parse or expand.
std::optional<nlohmann::json> BuildLevelScene(const std::string& text, const std::string& file,
                                              const std::string& name, std::string& error);

}  // namespace ef
