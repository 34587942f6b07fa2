/*
 * Scrolls a sprite's texture according to its object's position.
 */
#include "game/mechanics/follow_uv.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace ef {

void FollowUV::Update() {
  auto* sprite = gameObject()->GetComponent<SpriteRenderer>();
  if (!sprite || parralax == 0) return;
  Vec3 p = transform().Position(), s = transform().LocalScale();
  // Both scales are divisors below. At x 6, scale 3 and parralax 2 the offset is 1.
  if (s.x == 0 || s.y == 0) return;
  sprite->textureOffset = {p.x / s.x / parralax, p.y / s.y / parralax};
}

EF_COMPONENT(FollowUV) { t.Field("parralax", &FollowUV::parralax); }

}  // namespace ef
