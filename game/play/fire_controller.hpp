#pragma once

#include "engine/core/per_engine.hpp"
#include "game/play/hero_controller.hpp"

namespace ef {

// The fire hero on this device: dies in water and poison, walks fast on snow.
class FireController : public HeroController {
 public:
  static inline PerEngine<bool> canMove{true};
  static inline PerEngine<bool> canJump{true};
  static inline PerEngine<bool> Die{false};

  Ref<Animator> animBody;
  Ref<GameObject> body;
  Ref<GameObject> popVic;

  void pDie() override;
  void pVic() override;
  const ElementRules& Rules() const override;
  ElementFlags Flags() const override { return {&canMove.Value(), &canJump.Value(), &Die.Value()}; }
  bool Driven() const override;

 protected:
  void SetPartsShown(bool shown) override;
  void SetRunning(bool running) override;
};

}  // namespace ef
