/*
 * Runs the rebinding of controls as a small state machine around listening. A click on a row's
 * cell starts a wait, later frames poll for a key, and Controls::Rebind accepts or refuses it. The
 * button handlers change Controls or Settings and then call Refresh, which rewrites the labels
 * from that stored state. Key capture is taken when a wait begins and given back in StopListening,
 * after a press or when the screen is disabled.
 */
#include "game/play/options_screen.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/translate_word.hpp"
#include "game/play/controls.hpp"

namespace ef {
namespace {

// The order is the order of the cycle, and CycleTouchControls counts on exactly three entries.
constexpr const char* kTouchModes[] = {"auto", "always", "never"};

const char* TouchCaption(const std::string& mode) {
  if (mode == "always") return "On-screen buttons: always";
  if (mode == "never") return "On-screen buttons: never";
  return "On-screen buttons: when touched";
}

// A row is found by its action's name, so renaming an action or a row on one side alone leaves its
// buttons unhooked and its labels unchanged.
std::string RowPath(int action) {
  return std::string("Panel/Rows/") + Controls::Name(static_cast<Action>(action));
}

}  // namespace

void OptionsScreen::Start() {
  // A path without an object or a Button is skipped silently.
  auto hook = [this](const std::string& path, auto&& call) {
    if (Transform* t = transform().Find(path))
      if (auto* b = t->gameObject()->GetComponent<Button>()) b->onClick.AddListener(call);
  };
  for (int i = 0; i < kActions; ++i) {
    // Both cells start the same wait: Rebind gets whichever key or gamepad button goes down first,
    // whatever cell was chosen.
    hook(RowPath(i) + "/Key", [this, i] { Listen(i); });
    if (Controls::HasPad(static_cast<Action>(i))) hook(RowPath(i) + "/Pad", [this, i] { Listen(i); });
  }
  hook("Panel/Mode", [this] { ToggleMode(); });
  hook("Panel/Touch", [this] { CycleTouchControls(); });
  hook("Panel/Reset", [this] { ResetBindings(); });
  Refresh();
}

void OptionsScreen::OnEnable() {
  Controls::Load();
  listening = -1;
  message.clear();
  Refresh();
}

void OptionsScreen::OnDisable() { StopListening(); }

// While it waits, the keys are the screen's: an arrow or the pad's d-pad is the key to
// bind, not a move of the focus.
void OptionsScreen::Listen(int action) {
  // Capture is taken only when going from idle to waiting. Choosing another cell during a wait
  // just moves it, so the single release in StopListening still matches.
  if (listening < 0) Input::CaptureKeys();
  listening = action;
  waitedAFrame_ = false;
  message = TranslateWord::GetWordTranslated("Press a key or a gamepad button");
  Refresh();
}

// The press that chose the cell is not the new key: listening starts on the next frame.
void OptionsScreen::Update() {
  if (listening < 0) return;
  if (!waitedAFrame_) {
    waitedAFrame_ = true;
    return;
  }
  auto key = Input::KeyWentDown();
  if (!key) return;
  auto action = static_cast<Action>(listening);
  // An empty string means the key was bound; otherwise the text is the reason, shown as the
  // message.
  std::string refusal = Controls::Rebind(action, *key);
  message = refusal.empty() ? fmt::format("{}: {}", Controls::Name(action), KeyName(*key)) : refusal;
  // This must come before Refresh, which would otherwise still draw the row as "...".
  StopListening();
  // The key that was taken does not also act on the screen.
  Input::ConsumeKeyDown(*key);
  Refresh();
}

void OptionsScreen::StopListening() {
  if (listening >= 0) Input::ReleaseKeys();
  listening = -1;
}

void OptionsScreen::ToggleMode() {
  Controls::SetTogether(!Controls::Together());
  Refresh();
}

void OptionsScreen::CycleTouchControls() {
  std::string mode = Settings::GetString("TouchControls", "auto");
  // An unknown saved mode matches nothing and so becomes "auto". "never" is index 2, and (2 + 1) %
  // 3 = 0 leads back to "auto" as well.
  size_t next = 0;
  for (size_t i = 0; i < 3; ++i)
    if (mode == kTouchModes[i]) next = (i + 1) % 3;
  Settings::SetString("TouchControls", kTouchModes[next]);
  Settings::Save();
  Refresh();
}

void OptionsScreen::ResetBindings() {
  Controls::ResetAll();
  message.clear();
  Refresh();
}

void OptionsScreen::SetLabel(const std::string& path, const std::string& text, bool translate) {
  Transform* t = transform().Find(path);
  Text* label = t ? t->gameObject()->GetComponent<Text>() : nullptr;
  if (label) label->text = translate ? TranslateWord::GetWordTranslated(text) : text;
}

void OptionsScreen::Refresh() {
  for (int i = 0; i < kActions; ++i) {
    auto action = static_cast<Action>(i);
    bool waiting = listening == i;
    SetLabel(RowPath(i) + "/Key/Label", waiting ? "..." : Controls::KeysText(action), false);
    // Together mode's own actions play on the gamepad of their hero.
    std::string pad = Controls::HasPad(action)                  ? Controls::PadsText(action)
                      : i <= static_cast<int>(Action::FireJump) ? "Pad 1"
                                                                : "Pad 2";
    SetLabel(RowPath(i) + "/Pad/Label", waiting ? "..." : pad, false);
  }
  SetLabel("Panel/Mode/Label", Controls::Together() ? "Together mode" : "Swap mode", true);
  SetLabel("Panel/Touch/Label", TouchCaption(Settings::GetString("TouchControls", "auto")), true);
  // Not translated here, as Listen has already translated its prompt.
  SetLabel("Panel/Message", message, false);
}

EF_COMPONENT(OptionsScreen) {
  t.Field("listening", &OptionsScreen::listening)
      .Field("message", &OptionsScreen::message)
      .Op("ToggleMode", &OptionsScreen::ToggleMode)
      .Op("CycleTouchControls", &OptionsScreen::CycleTouchControls)
      .Op("ResetBindings", &OptionsScreen::ResetBindings);
}

}  // namespace ef
