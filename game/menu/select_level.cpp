#include "game/menu/select_level.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "game/ads/ad_empty.hpp"
#include "game/state/level_order.hpp"

namespace ef {

void selectLevel::selectLV() {
  if (audioClick) audioClick->Play();
  AdEmpty::ShowNativeCode("101");
  // The index is scene data; a wrong one must not send the player to the splash or nowhere.
  if (!LevelOrder::IsLevel(level)) {
    LogError("{}: selectLevel.level: {} is not the build index of a level", gameObject()->Path(), level);
    return;
  }
  SceneManager::LoadScene(level);
}

EF_COMPONENT(selectLevel) {
  t.Field("level", &selectLevel::level)
      .Field("audioClick", &selectLevel::audioClick)
      .Op("selectLV", &selectLevel::selectLV);
}

}  // namespace ef
