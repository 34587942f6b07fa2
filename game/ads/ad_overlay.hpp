#pragma once

#include <functional>
#include <string>

#include "engine/core/component.hpp"

namespace ef {

class Text;

// The simulated rewarded video: a countdown over the game, marked as simulated. It
// answers the host in the host's words: "finished" when it ran to the end or Finish
// was pressed, "skipped" when it was closed early. It counts real time, since the
// game under it may be paused.
class AdOverlay : public Component {
 public:
  Ref<Text> countdown;
  float seconds = 5;
  // When not negative, the simulated viewer skips by itself after this many seconds.
  float skipAfter = -1;
  std::function<void(const std::string& reply)> done;

  void Update() override;
  void Close();
  void Finish();

 private:
  void End(const std::string& reply);
  float shown_ = 0;
  bool ended_ = false;
};

}  // namespace ef
