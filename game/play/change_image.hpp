#pragma once

#include "engine/core/component.hpp"

namespace ef {

class Image;

// Shows which hero the controls drive: ima1's picture for fire, ima2's for ice.
class changeImage : public Component {
 public:
  Ref<Image> myImage;
  Ref<Image> ima1, ima2;

  void Start() override;
  void Update() override;
};

}  // namespace ef
