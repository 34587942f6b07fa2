/*
 * Builds one JSON snapshot of game state kept in statics, settings and the advertising host.
 * DumpState is const and only reads: it gathers the recorded requests first, then places them
 * beside the flags in a single object.
 */
#include "game/menu/game_report.hpp"

#include "engine/audio/audio_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/open_url.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/mechanics/doors_and_diamonds.hpp"
#include "game/menu/audio_control.hpp"
#include "game/play/input_manager.hpp"
#include "game/state/diamonds.hpp"
#include "game/state/is_multiplayer.hpp"
#include "game/state/level_order.hpp"

namespace ef {

nlohmann::json GameStateReport::DumpState() const {
  int index = Engine::Instance().ActiveSceneIndex();
  auto requests = nlohmann::json::array();
  // Requests are listed only when the host is the recording one; with another host the cast gives
  // null and adRequests stays an empty array.
  if (auto* host = dynamic_cast<RecordingAdHost*>(&AdBridge::Host()))
    for (const auto& r : host->requests)
      requests.push_back({{"operation", r.operation}, {"parameter", r.parameter}});
  // currentLevel is null when the active scene is not a level, and normalModeOpen is true only for
  // a stored value of exactly 1.
  return {{"IsMultiplayer.Status", IsMultiplayer::Status},
          {"IsMultiplayer.life", IsMultiplayer::life},
          {"IsMultiplayer.currentMap", IsMultiplayer::currentMap},
          {"IsMultiplayer.character", IsMultiplayer::character},
          {"InputManager.fire", InputManager::fire},
          {"OpenDoor.openFire", OpenDoor::openFire},
          {"openDoorIce.openIce", openDoorIce::openIce},
          {"normalModeOpen", Settings::GetInt("OpenEasyModeRB") == 1},
          {"hardMode", Diamonds::IsHardModeUnlocked()},
          {"currentLevel", LevelOrder::IsLevel(index) ? nlohmann::json(index) : nlohmann::json()},
          {"AudioControl.enbaleSound", AudioControl::enbaleSound},
          {"audioPaused", AudioListener::pause()},
          {"adRequests", requests},
          {"adVideoResults", AdBridge::VideoResults()},
          {"openedUrls", OpenedUrls()}};
}

}  // namespace ef
