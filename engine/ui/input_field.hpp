#pragma once

#include <string>

#include "engine/core/event.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"

namespace ef {

class Text;

// A one-line text entry. A click gives it the keyboard focus (and starts SDL text
// input); typed text is added at the end up to characterLimit characters (0: no
// limit), Backspace removes the last character, Return or Escape ends the edit, and so
// does a click elsewhere. textComponent shows the text, placeholder shows while empty.
class InputField : public Selectable, public UiDecorator {
 public:
  std::string text;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;
  Color caretColor = Color::FromHex(0xF4F7FF);
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  bool isFocused() const { return focused_; }
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  void ActivateInputField();
  void DeactivateInputField();

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kPointerClick; }
  void OnPointerClick(const PointerEventData&) override {
    if (IsInteractable()) ActivateInputField();
  }
  void OnSelect() override {
    if (IsInteractable()) ActivateInputField();
  }
  void OnDeselect() override { DeactivateInputField(); }
  void Start() override { SetTextWithoutNotify(text); }
  void Update() override;
  void OnDisable() override;
  void DrawOver(UiPainter& painter) override;

 private:
  std::string Limited(const std::string& value) const;
  void Show();

  bool focused_ = false;
};

}  // namespace ef
