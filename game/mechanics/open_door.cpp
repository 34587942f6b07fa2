/*
 * Supplies the fire door's colour test, which ignores blue, and clears its shared flag on a static
 * reset.
 */
#include "game/mechanics/open_door.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "game/mechanics/kc_text.hpp"

namespace ef {

bool OpenDoor::ColoursComplete(const KCtext& counter) const { return counter.redOK && counter.whiteOK; }

EF_STATIC_RESET(OpenDoor) { OpenDoor::openFire = false; }

EF_COMPONENT(OpenDoor) { t.Base<ExitDoor>(); }

}  // namespace ef
