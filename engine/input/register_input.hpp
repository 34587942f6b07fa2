#pragma once

namespace ef {

class TypeRegistry;

// The input library has no component types; it adds the resets of its statics.
void RegisterInput(TypeRegistry& registry);

}  // namespace ef
