#pragma once

#include "engine/core/component.hpp"

namespace ef {

class AudioSource;

// A diamond in local play: blue (0) for ice, red (1) for fire, white (2) for either.
class KimCuong : public Component {
 public:
  int index = 0;
  Ref<AudioSource> audioDiamond;

  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace ef
