#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the level mechanisms library and the resets of its statics.
void RegisterMechanics(TypeRegistry& registry);

}  // namespace ef
