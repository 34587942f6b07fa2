#pragma once

#include <string>

#include "engine/render/renderer_2d.hpp"
#include "engine/render/text_layout.hpp"

namespace ef {

// Text standing in the world (nickname labels over the heroes). fontSize is in pixels
// at the reference zoom of 64 pixels per unit; characterSize scales it further.
class TextMesh : public Renderer2D {
 public:
  std::string text;
  int fontSize = 32;
  float characterSize = 1;
  Color color;
  bool bold = false;
  TextAnchor anchor = TextAnchor::MiddleCenter;

  void Draw(Graphics& graphics, const View& view) override;
};

}  // namespace ef
