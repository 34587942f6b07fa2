/*
 * Picks the scene's main camera and converts between world units and screen pixels. Both
 * conversions build a fresh View from the object's position and the current screen size, so moving
 * the camera or resizing the window needs no update call.
 */
#include "engine/render/camera.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/registration.hpp"

namespace ef {

Camera* Camera::main() {
  if (!Engine::Exists()) return nullptr;
  // The first active camera tagged "MainCamera", else the first active one.
  Camera* first = nullptr;
  // Walks every component on each call; a loop should keep the result.
  for (Component* c : Engine::Instance().AllComponents()) {
    auto* camera = dynamic_cast<Camera*>(c);
    if (!camera || !c->isActiveAndEnabled()) continue;
    if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

View Camera::MakeView(Vec2 screen) const {
  View view;
  view.center = gameObject()->transform().Position().xy();
  view.screen = screen;
  // A 720 pixel high screen at size 5.625 gives 720 / 11.25 = 64 pixels per unit. The lower bound
  // keeps a zero or negative size from dividing by zero or flipping the view.
  view.pixelsPerUnit = screen.y / (2 * std::max(orthographicSize, 1e-3f));
  return view;
}

View Camera::CurrentView() const { return MakeView(ScreenSize()); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 p = CurrentView().ToScreen(world.xy());
  // Screen z is the depth from the camera: with the camera at -10, world z 0 becomes 10, and
  // ScreenToWorldPoint adds -10 again.
  return {p.x, p.y, world.z - gameObject()->transform().Position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 p = CurrentView().ToWorld(screen.xy());
  return {p.x, p.y, gameObject()->transform().Position().z + screen.z};
}

EF_COMPONENT(Camera) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth);
}

}  // namespace ef
