#pragma once

#include "game/mechanics/exit_door.hpp"

namespace ef {

// The ice hero's exit: open with every blue and white diamond taken.
class openDoorIce : public ExitDoor {
 public:
  static inline bool openIce = false;

 protected:
  const char* HeroTag() const override { return "PlayerIce"; }
  bool ColoursComplete(const KCtext& counter) const override;
  bool& OpenFlag() const override { return openIce; }
};

}  // namespace ef
