#pragma once

#include "engine/core/game_object.hpp"

namespace ef {

// Shows `grower` and widens it by 0.02 of x scale (a fixed step per frame); true once
// it has reached `maxScale`, where it is then set exactly.
bool GrowOver(const Ref<GameObject>& grower, float maxScale);

}  // namespace ef
