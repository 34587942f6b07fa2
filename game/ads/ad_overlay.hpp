#pragma once

#include <functional>

#include "engine/core/component.hpp"

namespace ef {

class Text;

// The simulated rewarded video: a countdown over the game. Watching it to the end
// grants the reward; closing it early does not. It counts real time, since the
// game under it may be paused.
class AdOverlay : public Component {
 public:
  Ref<Text> countdown;
  float seconds = 5;
  std::function<void(bool watched)> done;

  void Update() override;
  void Close();

 private:
  void Finish(bool watched);
  bool finished_ = false;
};

}  // namespace ef
