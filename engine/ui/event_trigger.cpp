/*
 * Registers the listener lists of EventTrigger as named fields, each under its member's own name.
 * No pointer logic runs here: the class's inline overrides invoke the lists when an event arrives.
 */
#include "engine/ui/event_trigger.hpp"

#include "engine/core/registration.hpp"

namespace ef {

EF_COMPONENT(EventTrigger) {
  t.Field("onPointerEnter", &EventTrigger::onPointerEnter)
      .Field("onPointerExit", &EventTrigger::onPointerExit)
      .Field("onPointerDown", &EventTrigger::onPointerDown)
      .Field("onPointerUp", &EventTrigger::onPointerUp)
      .Field("onPointerClick", &EventTrigger::onPointerClick)
      .Field("onBeginDrag", &EventTrigger::onBeginDrag)
      .Field("onDrag", &EventTrigger::onDrag)
      .Field("onEndDrag", &EventTrigger::onEndDrag);
}

}  // namespace ef
