#include "game/play/touch_button.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/event_trigger.hpp"
#include "game/play/camera_controll_network.hpp"
#include "game/state/is_multiplayer.hpp"

namespace ef {

// A finger sliding from the left button onto the right one moves the press along,
// so the walking buttons also press on pointer-enter and release on pointer-exit. A
// mouse merely passing over a button presses nothing: the enter counts while the
// pointer is held.
void touchButton::Start() {
  const std::string& name = gameObject()->name;
  if (name != "ButtonA" && name != "ButtonD") return;
  EventTrigger* trigger = gameObject()->GetComponentInParent<EventTrigger>();
  if (!trigger) return;
  Ref<touchButton> self(this);
  trigger->onPointerEnter.AddListener([self] {
    if (self && Input::PointerHeld()) self->PressDown();
  });
  trigger->onPointerExit.AddListener([self] {
    if (self) self->Release();
  });
}

void touchButton::Update() {
  if (pressedDown && pressedLastFrame)
    CurrentState = ButtonState::Held;
  else if (pressedDown)
    CurrentState = ButtonState::PressedDown;
  else if (pressedLastFrame)
    CurrentState = ButtonState::Released;
  else
    CurrentState = ButtonState::None;
  if (pressedDown && IsMultiplayer::Status) cameraControllNetwork::dragging = false;
}

void touchButton::LateUpdate() { pressedLastFrame = pressedDown; }

void touchButton::PressDown() {
  cameraControllNetwork::dragging = false;
  pressedDown = true;
}

void touchButton::Release() { pressedDown = false; }

EF_COMPONENT(touchButton) {
  t.Field("pressedDown", &touchButton::pressedDown)
      .Field("pressedLastFrame", &touchButton::pressedLastFrame)
      .Field("CurrentState", &touchButton::CurrentState)
      .Op("PressDown", &touchButton::PressDown)
      .Op("Release", &touchButton::Release);
}

}  // namespace ef
