/*
 * Widens an object one step per call; a missing object counts as finished, so callers do not wait
 * on it.
 */
#include "game/mechanics/liquid_growth.hpp"

namespace ef {

bool GrowOver(const Ref<GameObject>& grower, float maxScale) {
  if (!grower) return true;
  grower->SetActive(true);
  Transform& t = grower->transform();
  Vec3 s = t.LocalScale();
  s.x += 0.02f;
  bool done = s.x >= maxScale;
  if (done) s.x = maxScale;
  t.SetLocalScale(s);
  return done;
}

}  // namespace ef
