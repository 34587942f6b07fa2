/*
 * Resets the multiplayer state at three depths: the online status and positions, the lives and
 * map, or everything.
 */
#include "game/state/is_multiplayer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/statics.hpp"

namespace ef {

// Lives, map, region and character stay as they were.
void IsMultiplayer::IsOffline() {
  Status = false;
  _firePos = Vec3();
  _icePos = Vec3();
}

void IsMultiplayer::RestoreLife() { life = 3; }

void IsMultiplayer::Restore() {
  RestoreLife();
  currentMap->clear();
  LogDebug("Life:{0} | Current Map: {1}", life, currentMap);
}

// Unlike Restore, this also clears the region and character.
EF_STATIC_RESET(IsMultiplayer) {
  IsMultiplayer::Status = false;
  IsMultiplayer::life = 3;
  IsMultiplayer::currentMap->clear();
  IsMultiplayer::regionChosen->clear();
  IsMultiplayer::character->clear();
  IsMultiplayer::_firePos = Vec3();
  IsMultiplayer::_icePos = Vec3();
}

}  // namespace ef
