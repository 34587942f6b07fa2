#pragma once

#include "engine/core/per_engine.hpp"
#include "game/play/hero_controller.hpp"

namespace ef {

// The ice hero on this device: dies in fire and poison, crawls on snow.
class IceController : public HeroController {
 public:
  static inline PerEngine<bool> canMove{true};
  static inline PerEngine<bool> canJump{true};
  static inline PerEngine<bool> Die{false};

  void pDie() override;
  void pVic() override;
  const ElementRules& Rules() const override;
  ElementFlags Flags() const override { return {&canMove.Value(), &canJump.Value(), &Die.Value()}; }
  bool Driven() const override;
};

}  // namespace ef
