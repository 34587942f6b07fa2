#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the UI library.
void RegisterUi(TypeRegistry& registry);

}  // namespace ef
