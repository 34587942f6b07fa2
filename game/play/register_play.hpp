#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the play library and the resets of its statics.
void RegisterPlay(TypeRegistry& registry);

}  // namespace ef
