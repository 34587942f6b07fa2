#pragma once

#include <string>

#include "engine/core/component.hpp"

namespace ef {

// Feeds the facing of `DirTrans` to a direction value of its renderer's shader, so
// lighting or a sheen can follow an object that turns.
class DirectionHandler : public Component {
 public:
  Ref<GameObject> DirTrans;
  std::string PropName;
  bool FilpDir = false;
  bool RuntimeOnly = true;

  void Update() override;
};

}  // namespace ef
