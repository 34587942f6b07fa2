#pragma once

#include "engine/core/system.hpp"
#include "net/client/net_client.hpp"
#include "net/client/network_scene.hpp"

namespace ef::net {

// Hooks the service into the frame loop: the client is polled before anything
// else in each frame, so every notice is handled between frames on the main
// loop; after the frame the owned objects' streams and movement go out at once.
class NetSystem : public System {
 public:
  explicit NetSystem(ClientSettings settings = {}) : client_(settings), scene_(client_, settings) {}
  // The running engine's network system, or null.
  static NetSystem* Find();

  int Order() const override { return -100; }
  void BeginFrame() override { client_.Service(); }
  void SceneLoaded() override { scene_.SceneLoaded(); }
  void EndFrame() override {
    scene_.EndFrame();
    client_.Flush();
  }
  NetClient& Client() { return client_; }
  NetworkScene& Scene() { return scene_; }
  std::string StateName() const override { return "network"; }
  nlohmann::json DumpState() const override;

 private:
  NetClient client_;
  NetworkScene scene_;
};

}  // namespace ef::net
