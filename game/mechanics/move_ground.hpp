#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace ef {

// A platform that shuttles between two points forever at 1 unit per second.
class moveGround : public Component {
 public:
  Ref<GameObject> pos1, pos2;
  Vec3 pos;  // where it heads now

  void Start() override;
  void Update() override;
};

}  // namespace ef
