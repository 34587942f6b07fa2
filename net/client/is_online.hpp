#pragma once

#include "engine/core/component.hpp"

namespace ef::net {

// On the online character templates: in local mode the object is an ordinary
// one, so this removes its movement synchronisers and its network identity,
// and switches itself off. Online it does nothing.
class IsOnline : public Component {
 public:
  void Awake() override;
};

}  // namespace ef::net
