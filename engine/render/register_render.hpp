#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the render library.
void RegisterRender(TypeRegistry& registry);

}  // namespace ef
