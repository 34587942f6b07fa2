#pragma once

#include <string>

#include "engine/core/math.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

// The game mode shared by every scene: online or local, the online lives, the
// chosen region and element, and where the two heroes start.
class IsMultiplayer {
 public:
  static inline PerEngine<bool> Status{false};
  static inline PerEngine<int> life{3};
  static inline PerEngine<std::string> currentMap;
  static inline PerEngine<std::string> regionChosen;
  static inline PerEngine<std::string> character;
  static inline PerEngine<Vec3> _firePos;
  static inline PerEngine<Vec3> _icePos;

  static void IsOffline();
  static void RestoreLife();
  static void Restore();
};

}  // namespace ef
