#pragma once

#include <memory>

#include "engine/core/system.hpp"
#include "engine/web/web_client.hpp"

namespace ef {

// The engine's web requests: replies reach their callbacks at the start of a frame,
// on the game's own thread.
class WebSystem : public System {
 public:
  explicit WebSystem(UrlPolicy policy) : client_(std::make_unique<WebClient>(std::move(policy))) {}
  void BeginFrame() override { client_->Deliver(); }
  WebClient& Client() { return *client_; }

  // The running engine's web client, or null when the engine has none (a test scene).
  static WebClient* Current();

 private:
  std::unique_ptr<WebClient> client_;
};

}  // namespace ef
