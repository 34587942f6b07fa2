/*
 * Lists HeroController's fields and operations by name for the component system; the fire and ice
 * registrations take them over through Base. The members rb, col and anim are not listed, because
 * Start looks them up on the hero's own object.
 */
#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/registration.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/play/hero_controller.hpp"
#include "game/play/touch_button.hpp"

namespace ef {

EF_COMPONENT(HeroController) {
  // The strings are the names these members are known by outside the code, so renaming a member
  // does not call for a new string. The operations pDie and pVic are pure virtual here, and
  // calling them runs the override of the actual hero.
  t.Field("playerSpeed", &HeroController::playerSpeed)
      .Field("ground", &HeroController::ground)
      .Field("faceRight", &HeroController::faceRight)
      .Field("MoveDirection", &HeroController::MoveDirection)
      .Field("jumped", &HeroController::jumped)
      .Field("ObjCan", &HeroController::ObjCan)
      .Field("move", &HeroController::move)
      .Field("hs", &HeroController::hs)
      .Field("animHead", &HeroController::animHead)
      .Required()
      .Field("head", &HeroController::head)
      .Required()
      .Field("sang", &HeroController::sang)
      .Required()
      .Field("Go", &HeroController::Go)
      .Required()
      .Field("btnA", &HeroController::btnA)
      .Required()
      .Field("btnD", &HeroController::btnD)
      .Required()
      .Field("btnW", &HeroController::btnW)
      .Required()
      .Field("audioJump", &HeroController::audioJump)
      .Required()
      .Field("audioDie", &HeroController::audioDie)
      .Required()
      .Op("hoisinh", &HeroController::hoisinh)
      .Op("flip", &HeroController::flip)
      .Op("pDie", &HeroController::pDie)
      .Op("pVic", &HeroController::pVic);
}

}  // namespace ef
