/*
 * Computes the turn afresh from the total time, so nothing accumulates: 10 seconds at Speed 5 give
 * 50 degrees.
 */
#include "game/mechanics/self_rotate.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"

namespace ef {

void SelfRotate::Update() { transform().SetLocalEulerAngles({0, static_cast<float>(Time::time) * Speed, 0}); }

EF_COMPONENT(SelfRotate) { t.Field("Speed", &SelfRotate::Speed); }

}  // namespace ef
