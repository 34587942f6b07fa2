#pragma once

namespace ef {

class TypeRegistry;

// Every component type of the wardrobe library; also makes the ad hub's wardrobe
// purchases complete here.
void RegisterWardrobe(TypeRegistry& registry);

}  // namespace ef
