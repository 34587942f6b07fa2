#pragma once

#include "engine/core/component.hpp"

namespace ef {

class SpriteRenderer;

// Makes a chain's links run along it while the chains move.
class movexich : public Component {
 public:
  float scrollSpeed = 0;
  Ref<SpriteRenderer> rend;

  void Start() override;
  void Update() override;
};

}  // namespace ef
