#pragma once

#include "engine/core/component.hpp"

namespace ef {

// On a water pool: once a blue beam hits it, an ice block grows sideways over it
// and the water goes.
class dongBang : public Component {
 public:
  Ref<GameObject> snow;  // the ice block, hidden at first
  float snowScaleMax = 1;
  bool dongbang = false;  // freezing in progress

  void Freeze(bool b) { dongbang = b; }
  void Start() override { dongbang = false; }
  void Update() override;
};

}  // namespace ef
