#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace ef {

// Shows or hides the privacy-policy, more-games and e-mail buttons by the store the
// game was installed from, which the store layer names once it knows.
class ChannelControl : public Component {
 public:
  Ref<GameObject> YSCLBTN;
  Ref<GameObject> More;
  Ref<GameObject> emaill;

  void Channer(std::string val);
};

}  // namespace ef
