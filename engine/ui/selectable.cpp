/*
 * Tints the target graphic according to the widget's state. LateUpdate derives the colour afresh
 * from the flags and the event system's focus, so code that changes a state need not touch the
 * graphic.
 */
#include "engine/ui/selectable.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/event_system.hpp"

namespace ef {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Cleared so that a hover or press does not outlast the disabling.
  hovered_ = pressed_ = false;
  if (targetGraphic) targetGraphic->SetTint(normalColor);
}

void Selectable::LateUpdate() {
  if (!targetGraphic) return;
  EventSystem* events = EventSystem::current();
  bool focused = events && events->ShowsFocus() && events->selected() == gameObject();
  // The first match wins: a pressed widget is also hovered as a rule, but shows pressedColor, and
  // disabledColor overrides both. Focus counts only while ShowsFocus holds.
  Color look = !IsInteractable()     ? disabledColor
               : pressed_            ? pressedColor
               : hovered_ || focused ? highlightedColor
                                     : normalColor;
  targetGraphic->SetTint(look);
}

EF_COMPONENT(Selectable) {
  t.Field("interactable", &Selectable::interactable)
      .Field("navigable", &Selectable::navigable)
      .Field("focusFirst", &Selectable::focusFirst)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Op("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace ef
