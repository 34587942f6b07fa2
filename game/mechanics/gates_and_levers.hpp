#pragma once

#include "engine/core/component.hpp"

namespace ef {

// A lever: a handle the heroes push over. The side it leans to moves its gate, or,
// without a gate, turns two mirrors that send beams elsewhere.
class gatCan : public Component {
 public:
  Ref<GameObject> Rope;
  Ref<GameObject> pos1, pos2;
  Ref<GameObject> guong, guong2;

  void Start() override;
  void Update() override;
};

}  // namespace ef
