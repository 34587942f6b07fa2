/*
 * Finds one level button each frame, turns its build index into a scene name and that into the
 * level's name. An empty result at any step hides the panel; the texts are written only when the
 * level changes.
 */
#include "game/menu/level_tooltip.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/ui/event_system.hpp"
#include "game/localization/level_texts.hpp"
#include "game/menu/select_level.hpp"

namespace ef {
namespace {

// The level button that is `o` or holds it.
selectLevel* LevelButtonOf(GameObject* o) { return o ? o->GetComponentInParent<selectLevel>() : nullptr; }

}  // namespace

void LevelTooltip::Update() {
  EventSystem* events = EventSystem::current();
  selectLevel* button = nullptr;
  if (events) {
    button = LevelButtonOf(events->hovered());
    // The pointer wins; the focused button counts only when the pointer is on no level button and
    // focus is being shown.
    if (!button && events->ShowsFocus()) button = LevelButtonOf(events->selected());
  }
  int level = button ? button->level : -1;
  std::string scene = level >= 0 ? Engine::Instance().Scenes().NameAt(level) : "";
  std::string name = scene.empty() ? "" : LevelName(scene);
  if (panel) panel->SetActive(!name.empty());
  if (name.empty() || level == shownLevel_) {
    // Forgetting the level makes the texts be fetched again at the next showing, even for the same
    // button.
    if (name.empty()) shownLevel_ = -1;
    return;
  }
  shownLevel_ = level;
  if (title) title->text = name;
  if (hint) hint->text = LevelHint(scene);
}

EF_COMPONENT(LevelTooltip) {
  t.Field("panel", &LevelTooltip::panel)
      .Field("title", &LevelTooltip::title)
      .Field("hint", &LevelTooltip::hint);
}

}  // namespace ef
