#pragma once

#include <memory>

#include "engine/core/system.hpp"
#include "engine/web/web_client.hpp"

namespace ef {

// The engine's web requests: replies reach their callbacks at the start of a frame,
// on the game's own thread. A headless run waits at the frame start for the replies
// under way (each bounded by its timeout), so it repeats exactly whatever the
// machine's load; a window never waits.
class WebSystem : public System {
 public:
  WebSystem(UrlPolicy policy, bool waitForReplies)
      : client_(std::make_unique<WebClient>(std::move(policy))), waitForReplies_(waitForReplies) {}
  void BeginFrame() override;
  WebClient& Client() { return *client_; }

  // The running engine's web client, or null when the engine has none (a test scene).
  static WebClient* Current();

 private:
  std::unique_ptr<WebClient> client_;
  bool waitForReplies_;
};

}  // namespace ef
