#pragma once

#include "engine/core/component.hpp"

namespace ef {

// An endless sideways scroll of one picture width every 10 seconds.
class ScrollUV : public Component {
 public:
  void Update() override;
};

}  // namespace ef
