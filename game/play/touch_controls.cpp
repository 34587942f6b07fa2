/*
 * Collects the graphics of the control buttons once at the start, then decides each frame whether
 * they show and whether they catch the pointer. Apply touches the graphics only when one of these
 * two answers changes.
 */
#include "game/play/touch_controls.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/graphic.hpp"

namespace ef {
namespace {
constexpr const char* kButtons[] = {"ButtonA", "ButtonD", "ButtonW", "ButtonSwap"};
}  // namespace

void TouchControls::Start() {
  mode = Settings::GetString("TouchControls", "auto");
  if (mode != "always" && mode != "never") mode = "auto";
  parts_.clear();
  for (const char* name : kButtons)
    if (Transform* button = transform().Find(name))
      for (auto* g : button->gameObject()->GetComponentsInChildren<Graphic>(true))
        parts_.push_back({g, g->color.a});
  // Forces the first Apply to write, even where the wanted state equals the fields' defaults.
  applied_ = false;
  Update();
}

void TouchControls::Update() {
  if (mode == "always") return Apply(true, true);
  if (mode == "never") return Apply(false, false);
  Apply(Input::LastDevice() == InputDevice::Pointer, true);
}

void TouchControls::Apply(bool show, bool catchPointer) {
  if (applied_ && show == shown && catchPointer == catchesPointer_) return;
  applied_ = true;
  shown = show;
  catchesPointer_ = catchPointer;
  for (auto& p : parts_) {
    if (!p.graphic) continue;
    // Hiding clears only the alpha, so the graphic can still be a raycast target. The alpha kept
    // from Start brings a half-transparent button back as it was.
    p.graphic->color.a = show ? p.alpha : 0;
    p.graphic->raycastTarget = catchPointer;
  }
}

EF_COMPONENT(TouchControls) { t.Field("mode", &TouchControls::mode).Field("shown", &TouchControls::shown); }

}  // namespace ef
