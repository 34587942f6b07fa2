/*
 * Supplies the ice door's colour test, which ignores red, and clears its shared flag on a static
 * reset.
 */
#include "game/mechanics/open_door_ice.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "game/mechanics/kc_text.hpp"

namespace ef {

bool openDoorIce::ColoursComplete(const KCtext& counter) const { return counter.blueOK && counter.whiteOK; }

EF_STATIC_RESET(openDoorIce) { openDoorIce::openIce = false; }

EF_COMPONENT(openDoorIce) { t.Base<ExitDoor>(); }

}  // namespace ef
