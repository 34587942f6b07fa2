#pragma once

namespace ef {

class TypeRegistry;

// Every component type of sound library and the reset of its statics.
void RegisterAudio(TypeRegistry& registry);

}  // namespace ef
