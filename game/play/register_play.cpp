/*
 * Enters the play library's component types in the given registry, then registers the resets of
 * classes that keep static state.
 */
#include "game/play/register_play.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterPlay(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, cameraControll);
  EF_REGISTER_COMPONENT(registry, cameraControllNetwork);
  EF_REGISTER_COMPONENT(registry, changeImage);
  EF_REGISTER_COMPONENT(registry, DragCamera);
  EF_REGISTER_COMPONENT(registry, FireController);
  EF_REGISTER_COMPONENT(registry, GetCamera);
  EF_REGISTER_COMPONENT(registry, HeroController);
  EF_REGISTER_COMPONENT(registry, IceController);
  EF_REGISTER_COMPONENT(registry, InputManager);
  EF_REGISTER_COMPONENT(registry, OptionsScreen);
  EF_REGISTER_COMPONENT(registry, touchButton);
  EF_REGISTER_COMPONENT(registry, TouchControls);
  // A class with both roles needs a line in each list, as FireController and InputManager have.
  // Controls has only a reset, since it is not registered as a component.
  EF_REGISTER_STATIC_RESET(cameraControll);
  EF_REGISTER_STATIC_RESET(cameraControllNetwork);
  EF_REGISTER_STATIC_RESET(Controls);
  EF_REGISTER_STATIC_RESET(FireController);
  EF_REGISTER_STATIC_RESET(IceController);
  EF_REGISTER_STATIC_RESET(InputManager);
}

}  // namespace ef
