#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the 2D physics library.
void RegisterPhysics(TypeRegistry& registry);

}  // namespace ef
