/*
 * Tries the hard mode purchase whenever the object is enabled, and on request opens the panel that
 * matches the result. The balance and the unlocked state both live in Diamonds.
 */
#include "game/state/hard_mode_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/state/diamonds.hpp"

namespace ef {

void HardModeManager::OnEnable() {
  int red = Diamonds::GetRedDiamonds(), blue = Diamonds::GetBlueDiamonds();
  LogDebug("Red Diamonds: {}", red);
  LogDebug("Blue Diamonds: {}", blue);
  if (blue < Diamonds::unlockHardMode) return;
  // The check for an earlier unlock keeps a player who has saved up twenty of each again from
  // paying twice.
  if (red >= Diamonds::unlockHardMode && !Diamonds::IsHardModeUnlocked()) {
    Diamonds::UnlockHardMode();
    if (unlockedHardMode) unlockedHardMode->SetActive(true);
  }
}

void HardModeManager::OpenHard() {
  AdBridge::ShowNative("105");
  // Asked at each opening, so a purchase made in OnEnable already counts.
  GameObject* panel = Diamonds::IsHardModeUnlocked() ? hardModeAvaliable.get() : hardModeNotAvaliable.get();
  if (panel) panel->SetActive(true);
}

EF_COMPONENT(HardModeManager) {
  t.Field("unlockedHardMode", &HardModeManager::unlockedHardMode)
      .Required()
      .Field("hardModeAvaliable", &HardModeManager::hardModeAvaliable)
      .Required()
      .Field("hardModeNotAvaliable", &HardModeManager::hardModeNotAvaliable)
      .Required()
      .Op("OpenHard", &HardModeManager::OpenHard);
}

}  // namespace ef
