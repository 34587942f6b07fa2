#pragma once

#include "engine/core/component.hpp"

namespace ef {

// Removes its own object when an animation or a button asks it to.
class Delete : public Component {
 public:
  void DestroyNow();
};

}  // namespace ef
