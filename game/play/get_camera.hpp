#pragma once

#include "engine/core/component.hpp"

namespace ef {

// Gives its canvas the scene's camera on the first frame.
class GetCamera : public Component {
 public:
  void Start() override;
};

}  // namespace ef
