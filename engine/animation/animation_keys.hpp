#pragma once

#include "engine/animation/animator_controller.hpp"

namespace ef {

class Transform;

// Sets the transforms that a state's keys name (the root itself for an empty path)
// to their values at `time`, blending between the keys on either side.
void ApplyAnimationKeys(const AnimationState& state, float time, Transform& root);

}  // namespace ef
