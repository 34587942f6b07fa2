#pragma once

#include "engine/core/component.hpp"

namespace ef {

class LineRenderer;

// A straight beam that freezes the water it hits (blue) or melts the snow (red).
class tialv3 : public Component {
 public:
  Ref<LineRenderer> lr;
  Ref<GameObject> pos1, pos2;  // cast from pos2 toward pos1
  bool tiado = false;          // true: red

  void Start() override;
  void Update() override;
};

}  // namespace ef
