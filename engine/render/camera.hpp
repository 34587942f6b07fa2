#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/view.hpp"

namespace ef {

// An orthographic 2D camera looking along +z from its object's position. Screen points
// are pixels from the top-left corner (y down), as the pointer reports them.
class Camera : public Component {
 public:
  float orthographicSize = 5.625f;  // half the visible height in world units
  Color backgroundColor = Color::FromHex(0x1B1F3A);
  int depth = 0;

  // The enabled camera tagged "MainCamera", else the first enabled one; null when none.
  static Camera* main();

  View MakeView(Vec2 screen) const;
  View CurrentView() const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

}  // namespace ef
