/*
 * Points the Canvas on its own object at a Camera found in the scene, and does nothing when there
 * is no Canvas.
 */
#include "game/play/get_camera.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"

namespace ef {

void GetCamera::Start() {
  if (auto* canvas = gameObject()->GetComponent<Canvas>()) canvas->worldCamera = FindObjectOfType<Camera>();
}

EF_COMPONENT(GetCamera) {}

}  // namespace ef
