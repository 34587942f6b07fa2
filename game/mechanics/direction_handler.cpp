#include "game/mechanics/direction_handler.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/render/renderer_2d.hpp"
#include "game/mechanics/shader_properties.hpp"

namespace ef {

// Components run only while the game runs, so a runtime-only handler always works,
// and on the object's own material copy.
void DirectionHandler::Update() {
  auto* renderer = gameObject()->GetComponent<Renderer2D>();
  auto* material = gameObject()->GetComponent<ShaderProperties>();
  if (!renderer || !material || !DirTrans || PropName.empty()) return;
  ShaderVector* property = material->FindVector(PropName);
  if (!property) return;
  Vec3 forward = DirTrans->transform().Rotation().Rotate({0, 0, 1});
  if (FilpDir) forward = -forward;
  property->x = forward.x;
  property->y = forward.y;
  property->z = forward.z;
}

EF_COMPONENT(DirectionHandler) {
  t.Field("DirTrans", &DirectionHandler::DirTrans)
      .Field("PropName", &DirectionHandler::PropName)
      .Field("FilpDir", &DirectionHandler::FilpDir)
      .Field("RuntimeOnly", &DirectionHandler::RuntimeOnly);
}

}  // namespace ef
