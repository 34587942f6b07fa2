#pragma once

#include "engine/core/component.hpp"

namespace ef {

// On a snow block: once a red beam hits it, water spreads sideways in its place
// and the snow goes.
class tanBang : public Component {
 public:
  Ref<GameObject> water;  // hidden at first
  float snowScaleMax = 1;
  bool tanbang = false;  // melting in progress

  void tan(bool b) { tanbang = b; }
  void Start() override { tanbang = false; }
  void Update() override;
};

}  // namespace ef
