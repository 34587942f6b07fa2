/*
 * Shifts the sprite's texture sideways by a tenth of the frame time, so a 0.5 second frame adds
 * 0.05.
 */
#include "game/mechanics/scroll_uv.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace ef {

void ScrollUV::Update() {
  if (auto* sprite = gameObject()->GetComponent<SpriteRenderer>())
    sprite->textureOffset.x += Time::deltaTime / 10;
}

EF_COMPONENT(ScrollUV) {}

}  // namespace ef
