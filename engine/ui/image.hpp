#pragma once

#include <string>

#include "engine/ui/graphic.hpp"

namespace ef {

enum class ImageType { Simple, Sliced, Tiled, Filled };

// A picture from assets/art filling the rectangle, or a flat colour when it has none.
// Sliced keeps sliceBorder picture pixels at each edge unstretched (panels, pill
// buttons); Filled shows the left fillAmount of it (bars and countdowns).
class Image : public Graphic {
 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  float sliceBorder = 0;
  float fillAmount = 1;

  void Draw(UiPainter& painter) override;
};

}  // namespace ef
