#pragma once

namespace ef {

class TypeRegistry;

// The platform library has no component types; it adds the resets of its statics.
void RegisterPlatform(TypeRegistry& registry);

}  // namespace ef
