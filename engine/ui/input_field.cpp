/*
 * Keeps a line of text in step with the components that show it, and ties editing to the key
 * capture, SDL text input and the selected object. Both the setters and typing pass through
 * Limited and Show, so the stored text is filtered before it is displayed. Activate and Deactivate
 * are a pair guarded by focused_, and whatever ends an edit must go through Deactivate, or the
 * keys stay captured.
 */
#include "engine/ui/input_field.hpp"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace ef {

// Counts code points, not bytes, and skips control characters before counting them: with a limit
// of 3, "a", tab, "bcd" becomes "abc".
std::string InputField::Limited(const std::string& value) const {
  std::string out;
  int count = 0;
  for (std::uint32_t c : DecodeUtf8(value)) {
    if (c < 0x20 || c == 0x7F) continue;  // one line: no control characters
    if (characterLimit > 0 && count >= characterLimit) break;
    AppendUtf8(out, c);
    ++count;
  }
  return out;
}

void InputField::Show() {
  if (textComponent) textComponent->text = text;
  if (placeholder) placeholder->SetEnabled(text.empty());
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  text = Limited(value);
  Show();
}

void InputField::SetText(const std::string& value) {
  std::string old = text;
  SetTextWithoutNotify(value);
  // Compares the text after limiting, so typing into a full field raises no event.
  if (text != old) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
  if (focused_) return;
  // Set before SetSelected, because OnSelect calls this method again and must return at once.
  focused_ = true;
  Input::CaptureKeys();
  if (EventSystem* events = EventSystem::current()) events->SetSelected(gameObject());
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared first, so that a call coming back through OnDeselect stops at the guard and onEndEdit
  // is raised once per edit.
  focused_ = false;
  Input::ReleaseKeys();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
  // When another object has already taken the selection, it is left alone.
  if (EventSystem* events = EventSystem::current(); events && events->selected() == gameObject())
    events->SetSelected(nullptr);
  onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  // Return and Escape both keep the text as it stands, and what was typed in the same frame is not
  // added.
  if (!IsInteractable() || Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Escape)) {
    DeactivateInputField();
    return;
  }
  std::string edited = text;
  if (Input::GetKeyDown(Key::Backspace) && !edited.empty()) {
    // Decoding first removes a whole character even when it takes several UTF-8 bytes.
    auto codes = DecodeUtf8(edited);
    codes.pop_back();
    edited.clear();
    for (auto c : codes) AppendUtf8(edited, c);
  }
  // Added after the Backspace: "ab" with Backspace and "c" in one frame gives "ac".
  edited += Input::TypedText();
  if (edited != text) SetText(edited);
}

// A blinking bar after the last character.
void InputField::DrawOver(UiPainter& painter) {
  if (!focused_ || !textComponent || std::fmod(Time::unscaledTime, 1.0) >= 0.5) return;
  auto* rt = textComponent->rectTransform();
  if (!rt) return;
  ScreenRect box = rt->ScreenRectangle();
  TextStyle style = textComponent->Style(painter.scale());
  // The space stands in for an empty text so that the layout still yields a line height; the width
  // is then taken as 0.
  TextLayout layout = LayoutText(text.empty() ? " " : text, style);
  float width = text.empty() ? 0 : static_cast<float>(layout.lines.empty() ? 0 : layout.lines.back().width);
  int column = static_cast<int>(textComponent->alignment) % 3;
  // Centred text 60 wide in a box of 200 spans 70 to 130, and (200 + 60) / 2 = 130 is its end.
  // Right-aligned text ends at the box edge whatever its width.
  float x = column == 0 ? box.x + width : column == 1 ? box.x + (box.w + width) / 2 : box.x + box.w;
  float h = static_cast<float>(layout.lineHeight);
  painter.graphics().FillRect(
      {std::round(x) + 1, box.y + (box.h - h) / 2, std::max(1.f, painter.scale() * 2), h}, caretColor);
}

EF_COMPONENT(InputField) {
  t.Base<Selectable>()
      .Field("text", &InputField::text)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("caretColor", &InputField::caretColor)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Op("SetText", &InputField::SetText)
      .Op("ActivateInputField", &InputField::ActivateInputField)
      .Op("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace ef
