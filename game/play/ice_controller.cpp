/*
 * Supplies the ice hero's rules and flags to HeroController, and passes its death on to the
 * level's InputManager.
 */
#include "game/play/ice_controller.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "game/play/input_manager.hpp"

namespace ef {

const ElementRules& IceController::Rules() const {
  static const ElementRules rules{"PlayerIce",      "Fire",          1, true, "IceIdle", Action::IceLeft,
                                  Action::IceRight, Action::IceJump, 1};
  return rules;
}

// Reads the same flag as the fire hero, inverted, so exactly one of them is driven; ice is first
// after a static reset.
bool IceController::Driven() const { return !InputManager::fire; }

// An ice death does not stop time: the fire hero may still be playing.
void IceController::pDie() {
  if (InputManager::IM) InputManager::IM->die();
}

// Unlike the fire hero's version, this neither opens the victory popup nor stops time.
void IceController::pVic() {
  if (anim) anim->SetBool("isVic", false);
}

EF_STATIC_RESET(IceController) {
  IceController::canMove = true;
  IceController::canJump = true;
  IceController::Die = false;
}

EF_COMPONENT(IceController) { t.Base<HeroController>(); }

}  // namespace ef
