#pragma once

#include "game/play/hero_controller.hpp"

namespace ef {

// The ice hero on this device: dies in fire and poison, crawls on snow.
class IceController : public HeroController {
 public:
  static inline bool canMove = true;
  static inline bool canJump = true;
  static inline bool Die = false;

  void pDie() override;
  void pVic() override;
  const ElementRules& Rules() const override;
  ElementFlags Flags() const override { return {&canMove, &canJump, &Die}; }
  bool Driven() const override;
};

}  // namespace ef
