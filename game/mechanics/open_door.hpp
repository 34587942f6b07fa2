#pragma once

#include "game/mechanics/exit_door.hpp"

namespace ef {

// The fire hero's exit: open with every red and white diamond taken.
class OpenDoor : public ExitDoor {
 public:
  static inline bool openFire = false;

 protected:
  const char* HeroTag() const override { return "Player"; }
  bool ColoursComplete(const KCtext& counter) const override;
  bool& OpenFlag() const override { return openFire; }
};

}  // namespace ef
