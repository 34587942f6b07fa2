/*
 * Calls GrowOver on the snow object each frame while dongbang is set; once that returns true, the
 * flag is cleared and this component's own object is deactivated.
 */
#include "game/mechanics/dong_bang.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "game/mechanics/liquid_growth.hpp"

namespace ef {

void dongBang::Update() {
  if (!dongbang) return;
  if (GrowOver(snow, snowScaleMax)) {
    dongbang = false;
    gameObject()->SetActive(false);
  }
}

EF_COMPONENT(dongBang) {
  t.Field("snow", &dongBang::snow)
      .Required()
      .Field("snowScaleMax", &dongBang::snowScaleMax)
      .Field("dongbang", &dongBang::dongbang)
      .Op("Freeze", &dongBang::Freeze);
}

}  // namespace ef
