/*
 * Enters the render components in the caller's registry, including the abstract Renderer2D, whose
 * fields the line and sprite renderers share.
 */
#include "engine/render/register_render.hpp"

#include "engine/core/registration.hpp"

namespace ef {

void RegisterRender(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, Camera);
  EF_REGISTER_COMPONENT(registry, LineRenderer);
  EF_REGISTER_COMPONENT(registry, Renderer2D);
  EF_REGISTER_COMPONENT(registry, SpriteRenderer);
  EF_REGISTER_COMPONENT(registry, TextMesh);
}

}  // namespace ef
