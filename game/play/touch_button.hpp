#pragma once

#include "engine/core/component.hpp"
#include "game/play/button_state.hpp"

namespace ef {

// An on-screen control button. The scene binds its press and release events to
// PressDown and Release; the controllers read CurrentState every frame.
class touchButton : public Component {
 public:
  bool pressedDown = false;
  bool pressedLastFrame = false;
  ButtonState CurrentState = ButtonState::None;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void PressDown();
  void Release();
};

}  // namespace ef
