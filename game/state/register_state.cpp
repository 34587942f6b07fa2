/*
 * Registers HardModeManager as a component and the static resets of Diamonds and IsMultiplayer
 * with the engine.
 */
#include "game/state/register_state.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterState(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, HardModeManager);
  EF_REGISTER_STATIC_RESET(Diamonds);
  EF_REGISTER_STATIC_RESET(IsMultiplayer);
}

}  // namespace ef
