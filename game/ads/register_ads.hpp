#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the advertising channel library and the resets of its statics.
void RegisterAds(TypeRegistry& registry);

}  // namespace ef
