#pragma once

#include <string>

#include "engine/core/math.hpp"

namespace ef {

// The game mode shared by every scene: online or local, the online lives, the
// chosen region and element, and where the two heroes start.
class IsMultiplayer {
 public:
  static inline bool Status = false;
  static inline int life = 3;
  static inline std::string currentMap;
  static inline std::string regionChosen;
  static inline std::string character;
  static inline Vec3 _firePos;
  static inline Vec3 _icePos;

  static void IsOffline();
  static void RestoreLife();
  static void Restore();
};

}  // namespace ef
