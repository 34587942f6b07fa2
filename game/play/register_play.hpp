#pragma once

namespace ef {

class TypeRegistry;

// Every component type of play library and the reset of its statics.
void RegisterPlay(TypeRegistry& registry);

}  // namespace ef
