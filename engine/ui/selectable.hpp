#pragma once

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace ef {

// The shared part of every widget the player presses: interactable flag, keyboard
// selection, and the look (a tint on targetGraphic) for normal, hovered, pressed and
// disabled. When targetGraphic is not set, the object's own graphic is used. The arrow
// keys and the d-pad move the focus between navigable selectables (on-screen controls of
// a level are not); focusFirst marks the one a screen's focus starts on.
class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  bool navigable = true;
  bool focusFirst = false;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{1.08f, 1.08f, 1.08f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};

  // Interactable and switched on in an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool IsHovered() const { return hovered_; }
  bool IsPressed() const { return pressed_; }
  void SetInteractable(bool value) { interactable = value; }

  unsigned HandledEvents() const override { return kPointerEnterExit | kPointerDownUp; }
  void OnPointerEnter(const PointerEventData&) override { hovered_ = true; }
  void OnPointerExit(const PointerEventData&) override { hovered_ = false; }
  void OnPointerDown(const PointerEventData&) override { pressed_ = IsInteractable(); }
  void OnPointerUp(const PointerEventData&) override { pressed_ = false; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool hovered_ = false, pressed_ = false;
};

}  // namespace ef
