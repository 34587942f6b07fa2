/*
 * Supplies the fire hero's side of HeroController: its rules, its flags and a body with an
 * animator of its own. The overrides for running and for showing parts call the base first and
 * then repeat the change on the body. The pDie and pVic handlers stop game time, which hoisinh or
 * a button of the level's popups starts again.
 */
#include "game/play/fire_controller.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "game/play/input_manager.hpp"

namespace ef {

// The tags are compared exactly with those of touched objects, so their spelling must match the
// scenes. Snow speed is 5 against the usual 3.
const ElementRules& FireController::Rules() const {
  static const ElementRules rules{"Player",          "watter",         5, false, "FireIdle", Action::FireLeft,
                                  Action::FireRight, Action::FireJump, 0};
  return rules;
}

bool FireController::Driven() const { return InputManager::fire; }

void FireController::SetRunning(bool running) {
  HeroController::SetRunning(running);
  if (animBody) animBody->SetBool("isRun", running);
}

void FireController::SetPartsShown(bool shown) {
  HeroController::SetPartsShown(shown);
  if (animBody) animBody->SetEnabled(shown);
  if (body) body->SetActive(shown);
}

// The death animation's end: the level handles the death and the game waits in its popup.
void FireController::pDie() {
  if (InputManager::IM) InputManager::IM->die();
  Time::timeScale = 0;
}

void FireController::pVic() {
  if (anim) anim->SetBool("isVic", false);
  if (popVic) popVic->SetActive(true);
  Time::timeScale = 0;
}

// The flags are static and outlive a single hero, so they are put back here as well as in Start
// and hoisinh.
EF_STATIC_RESET(FireController) {
  FireController::canMove = true;
  FireController::canJump = true;
  FireController::Die = false;
}

EF_COMPONENT(FireController) {
  t.Base<HeroController>()
      .Field("animBody", &FireController::animBody)
      .Required()
      .Field("body", &FireController::body)
      .Required()
      .Field("popVic", &FireController::popVic)
      .Required();
}

}  // namespace ef
