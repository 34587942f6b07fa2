#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the audio library and the resets of its statics.
void RegisterAudio(TypeRegistry& registry);

}  // namespace ef
