#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {

// The receiver of the host's text messages: "replay" restarts the level being played;
// any other message names a reward of a watched video. One lives for the run.
class AdAndroidMessage : public Component {
 public:
  static inline PerEngine<Ref<AdAndroidMessage>> Instance;

  void Awake() override;
  static void callMsg(const std::string& message);
  static void callChannel(const std::string& message);
  void CallMsg(const std::string& message) { callMsg(message); }
};

}  // namespace ef
