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
