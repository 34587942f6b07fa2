#pragma once

namespace ef {

class TypeRegistry;

// Every component type of localization library and the reset of its statics.
void RegisterLocalization(TypeRegistry& registry);

}  // namespace ef
