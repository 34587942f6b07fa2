#pragma once

#include "engine/core/component.hpp"

namespace ef {

class AudioSource;

// A level button of the main menu: loads the level at build index `level`.
class selectLevel : public Component {
 public:
  int level = 0;
  Ref<AudioSource> audioClick;

  void selectLV();
};

}  // namespace ef
