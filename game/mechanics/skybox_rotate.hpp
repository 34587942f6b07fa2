#pragma once

#include "engine/core/component.hpp"

namespace ef {

// Turns its object exactly as `Planet` is turned.
class SkyboxRotate : public Component {
 public:
  Ref<GameObject> Planet;

  void Update() override;
};

}  // namespace ef
