#pragma once

namespace ef {

class TypeRegistry;

// Input has no component types; it adds the reset of its statics.
void RegisterInput(TypeRegistry& registry);

}  // namespace ef
