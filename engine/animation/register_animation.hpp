#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the animation library.
void RegisterAnimation(TypeRegistry& registry);

}  // namespace ef
