#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace ef {

// Passes an animation's two events on to actions set in the scene.
class AnimationEvents : public Component {
 public:
  Event<> onAnimation, onAnimationEnd;

  void OnAnimation() { onAnimation.Invoke(); }
  void OnAnimationEnd() { onAnimationEnd.Invoke(); }
};

}  // namespace ef
