#pragma once

namespace ef {

class TypeRegistry;

// Every component type of rendering library.
void RegisterRender(TypeRegistry& registry);

}  // namespace ef
