#include "game/levels/entity_kinds.hpp"

namespace ef {

// Each mechanism kind registers here as it is added to the level format.
void RegisterMechanismEntityKinds() {}

}  // namespace ef
