/*
 * Works out where a canvas lands on screen: its rectangle in canvas units, and the origin and
 * scale that carry those units to the screen. Place handles both render modes; only the
 * screen-space one goes through ScaleFactor.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"

namespace ef {

float Canvas::ScaleFactor(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float m = Clamp(matchWidthOrHeight, 0, 1);
  // Blending logarithms lets opposite changes cancel out: twice the reference width and half its
  // height at 0.5 give exp2(1 + (-1 - 1) * 0.5) = 1, where a plain average would give 1.25.
  float logW = std::log2(screen.x / referenceResolution.x),
        logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::Place(Vec2 screen, UiRect& rect, CanvasSpace& space) const {
  if (renderMode == CanvasRenderMode::ScreenSpace) {
    float s = ScaleFactor(screen);
    rect = {0, 0, screen.x / s, screen.y / s};
    // Canvas y points up and screen y down, so the canvas origin is the screen's bottom left.
    space = {{0, screen.y}, s};
    return true;
  }
  Camera* camera = worldCamera ? worldCamera.get() : Camera::main();
  if (!camera) return false;
  View view = camera->MakeView(screen);
  auto* rt = gameObject()->GetComponent<RectTransform>();
  Vec2 size = rt ? rt->sizeDelta : referenceResolution;
  Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
  float unit = worldScale * gameObject()->transform().LossyScale().y;
  Vec2 bottomLeft =
      gameObject()->transform().Position().xy() - Vec2{size.x * pivot.x, size.y * pivot.y} * unit;
  rect = {0, 0, size.x, size.y};
  space = {view.ToScreen(bottomLeft), unit * view.pixelsPerUnit};
  return true;
}

EF_COMPONENT(Canvas) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("worldScale", &Canvas::worldScale)
      .Field("worldCamera", &Canvas::worldCamera);
}

}  // namespace ef
