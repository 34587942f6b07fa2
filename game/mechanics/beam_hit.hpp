#pragma once

#include "engine/physics/raycast_hit_2d.hpp"

namespace ef {

// What a beam does where it ends: a blue beam freezes the water it hits, a red one
// melts the snow; anything else is left alone.
void ApplyBeamHit(const RaycastHit2D& hit, bool blue);

}  // namespace ef
