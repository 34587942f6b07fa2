#pragma once

#include "engine/core/component.hpp"

namespace ef {

// A sliding handle that turns one or two mirrors by how far it has been pushed.
class TiaController : public Component {
 public:
  float angle = 0;  // degrees per unit of handle travel
  Ref<GameObject> guong, guong2;
  float x = 0;

  void Start() override;
  void Update() override;
};

}  // namespace ef
