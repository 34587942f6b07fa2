#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the game state library and the resets of its statics.
void RegisterState(TypeRegistry& registry);

}  // namespace ef
