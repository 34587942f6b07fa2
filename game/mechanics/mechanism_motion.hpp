#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"

namespace ef {

// Shared steps of the level mechanisms: marker points that stay put, and parts
// that slide or turn toward where their controlling flag wants them.

// The game's motions were tuned at 60 frames per second, when walking and the
// updraft moved one frame's length at every physics step and chains grew by a fixed
// step per frame. They keep those speeds at any display rate: a physics step moves
// as far as one tuned frame, and a per-frame step is scaled by the frame's length.
constexpr float kTunedFrame = 1.f / 60.f;
// How many tuned frames the current frame lasted (1 at 60 frames per second).
float TunedFrames();

// Takes a marker out of its mechanism, keeping its world position, so it stays in
// place while the mechanism moves.
void DetachMarker(const Ref<GameObject>& marker);

// Moves `part` toward `target`'s world position by at most `maxStep`, stopping
// exactly on it. Nothing happens when either is unset.
void MovePartToward(const Ref<GameObject>& part, const Ref<GameObject>& target, float maxStep);

// Spherical interpolation between two rotations, by the shorter way.
Quat SlerpRotation(Quat from, Quat to, float fraction);

// Turns `part` from its world rotation toward `degrees` about the view axis, covering
// `fraction` of the remaining angle.
void TurnPartToward(const Ref<GameObject>& part, float degrees, float fraction);

}  // namespace ef
