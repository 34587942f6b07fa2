#pragma once

#include "engine/core/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace ef {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

// The root of a UI tree. A screen-space canvas covers the screen and is scaled from
// its reference resolution (1280×720) so the layout keeps its proportions at any size,
// weighing width against height by matchWidthOrHeight (0 width, 1 height). A world-space
// canvas stands at its object in the world, its RectTransform sizeDelta big, each canvas
// unit worldScale world units. Higher sortingOrder is drawn later and hit first.
class Camera;

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
  int sortingOrder = 0;
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  float worldScale = 0.01f;
  // The camera a world-space canvas is seen through; the main camera when unset.
  Ref<Camera> worldCamera;

  float ScaleFactor(Vec2 screen) const;
  // The canvas rectangle in canvas units and where it lands on screen; world-space
  // canvases need the main camera and report false without one.
  bool Place(Vec2 screen, UiRect& rect, CanvasSpace& space) const;
};

}  // namespace ef
