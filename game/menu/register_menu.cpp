/*
 * Hands the menu's component types and static resets to the engine's registration in one call.
 */
#include "game/menu/register_menu.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterMenu(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, AudioControl);
  EF_REGISTER_COMPONENT(registry, buttongSoundControl);
  EF_REGISTER_COMPONENT(registry, buttonStartGame);
  EF_REGISTER_COMPONENT(registry, GoToScene);
  EF_REGISTER_COMPONENT(registry, IgnoreUiRaycastWhenInactive);
  EF_REGISTER_COMPONENT(registry, LevelManager);
  EF_REGISTER_COMPONENT(registry, LevelTooltip);
  EF_REGISTER_COMPONENT(registry, LoadLevelAfterTime);
  EF_REGISTER_COMPONENT(registry, LoadingScenesControll);
  EF_REGISTER_COMPONENT(registry, OnPanelDisable);
  EF_REGISTER_COMPONENT(registry, selectLevel);
  EF_REGISTER_COMPONENT(registry, splControl);
  // AudioControl is listed twice, as a component and for its statics; CanvasWaitToLeave has only a
  // reset because it is a plain class of statics, not a Component.
  EF_REGISTER_STATIC_RESET(AudioControl);
  EF_REGISTER_STATIC_RESET(CanvasWaitToLeave);
}

}  // namespace ef
