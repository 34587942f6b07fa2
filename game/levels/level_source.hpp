#pragma once

#include "engine/core/scene_list.hpp"

namespace ef {

// Scenes named after a file in assets/levels/ (NAME.level) are built from it.
void AddLevelSource(SceneList& scenes);

}  // namespace ef
