/*
 * Calls GrowOver each frame while the flag is set, and switches its own object off once that
 * returns true.
 */
#include "game/mechanics/tan_bang.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "game/mechanics/liquid_growth.hpp"

namespace ef {

void tanBang::Update() {
  if (!tanbang) return;
  if (GrowOver(water, snowScaleMax)) {
    // With the flag cleared, switching the object on again does not resume the growth until `tan`
    // sets it.
    tanbang = false;
    gameObject()->SetActive(false);
  }
}

EF_COMPONENT(tanBang) {
  t.Field("water", &tanBang::water)
      .Required()
      .Field("snowScaleMax", &tanBang::snowScaleMax)
      .Field("tanbang", &tanBang::tanbang)
      .Op("tan", &tanBang::tan);
}

}  // namespace ef
