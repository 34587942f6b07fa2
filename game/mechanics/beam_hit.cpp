/*
 * Turns a raycast result into a flag on the component of the object hit; the tag and the beam's
 * colour must both match, otherwise nothing changes.
 */
#include "game/mechanics/beam_hit.hpp"

#include "engine/core/game_object.hpp"
#include "game/mechanics/dong_bang.hpp"
#include "game/mechanics/tan_bang.hpp"

namespace ef {

void ApplyBeamHit(const RaycastHit2D& hit, bool blue) {
  if (!hit.gameObject) return;
  const std::string& tag = hit.gameObject->tag;
  if (tag == "watter" && blue) {
    if (auto* water = hit.gameObject->GetComponent<dongBang>()) water->dongbang = true;
  } else if (tag == "snow" && !blue) {
    if (auto* snow = hit.gameObject->GetComponent<tanBang>()) snow->tanbang = true;
  }
}

}  // namespace ef
