#pragma once

#include "engine/core/per_engine.hpp"

namespace ef {

// What the level's controls hand over to the online match while the game is online:
// the level's match manager stands here for as long as it lives, so the controls
// need not know the network.
class OnlineMatch {
 public:
  static inline PerEngine<OnlineMatch*> current{nullptr};

  virtual ~OnlineMatch() = default;
  // Opens the restart vote on both devices, or says to wait a little.
  virtual void CheckRestartLevel() = 0;
  // Leaves the room and goes back to the menu.
  virtual void LeaveMatch() = 0;
  // The host shows the next-level panel on both devices.
  virtual void Victory() = 0;
  virtual bool IsRoomHost() const = 0;
};

}  // namespace ef
