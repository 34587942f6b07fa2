#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the menu library and the resets of its statics.
void RegisterMenu(TypeRegistry& registry);

}  // namespace ef
