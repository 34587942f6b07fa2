/*
 * Scrolls a chain's texture along y while xich::len is set.
 */
#include "game/mechanics/movexich.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/mechanics/xich.hpp"

namespace ef {

void movexich::Start() { rend = gameObject()->GetComponent<SpriteRenderer>(); }

void movexich::Update() {
  if (!xich::len || !rend) return;
  // The offset follows total time, not a running sum, so after a stop the links jump to where they
  // would have been.
  rend->textureOffset = {0, static_cast<float>(Time::time) * scrollSpeed};
}

EF_COMPONENT(movexich) { t.Field("scrollSpeed", &movexich::scrollSpeed).Field("rend", &movexich::rend); }

}  // namespace ef
