#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the localization library and the resets of its statics.
void RegisterLocalization(TypeRegistry& registry);

}  // namespace ef
