/*
 * Registers the two events as fields and the methods that invoke them as operations, each under
 * its own name.
 */
#include "game/mechanics/animation_events.hpp"

#include "engine/core/registration.hpp"

namespace ef {

EF_COMPONENT(AnimationEvents) {
  t.Field("onAnimation", &AnimationEvents::onAnimation)
      .Field("onAnimationEnd", &AnimationEvents::onAnimationEnd)
      .Op("OnAnimation", &AnimationEvents::OnAnimation)
      .Op("OnAnimationEnd", &AnimationEvents::OnAnimationEnd);
}

}  // namespace ef
