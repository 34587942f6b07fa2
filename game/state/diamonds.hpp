#pragma once

#include "engine/core/per_engine.hpp"

namespace ef {

// The diamond wallet over the saved keys "RedDiamonds" and "BlueDiamonds", and
// hard mode, which costs twenty of each.
class Diamonds {
 public:
  static inline PerEngine<int> unlockHardMode{20};

  static void AddRedDiamonds();
  static void AddBlueDiamonds();
  static int GetRedDiamonds();
  static int GetBlueDiamonds();
  // Spending never goes below zero; callers check that the player can pay.
  static void RemoveRedDiamonds(int cost);
  static void RemoveBlueDiamonds(int cost);
  static void UnlockHardMode();
  static void LockHardMode();
  static bool IsHardModeUnlocked();
};

}  // namespace ef
