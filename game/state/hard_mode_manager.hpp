#pragma once

#include "engine/core/component.hpp"

namespace ef {

// Offers hard mode on the menu; it buys itself the first time the menu opens
// with twenty diamonds of each colour.
class HardModeManager : public Component {
 public:
  Ref<GameObject> unlockedHardMode;
  Ref<GameObject> hardModeAvaliable;
  Ref<GameObject> hardModeNotAvaliable;

  void OnEnable() override;
  void OpenHard();
};

}  // namespace ef
