#pragma once

namespace ef {

class TypeRegistry;

// The platform services has no component types; it adds the reset of its statics.
void RegisterPlatform(TypeRegistry& registry);

}  // namespace ef
