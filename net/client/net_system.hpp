#pragma once

#include "engine/core/system.hpp"
#include "net/client/net_client.hpp"

namespace ef::net {

// Hooks the service into the frame loop: the client is polled before anything
// else in each frame, so every notice is handled between frames on the main loop.
class NetSystem : public System {
 public:
  explicit NetSystem(ClientSettings settings = {}) : client_(std::move(settings)) {}
  int Order() const override { return -100; }
  void BeginFrame() override { client_.Service(); }
  NetClient& Client() { return client_; }
  std::string StateName() const override { return "network"; }
  nlohmann::json DumpState() const override;

 private:
  NetClient client_;
};

}  // namespace ef::net
