#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "net/client/net_system.hpp"

namespace ef::net::test {

// One device of a networked test: an engine of its own (its own scene, time
// and input) with its network system.
class Device {
 public:
  Device(uint16_t port, int n, const std::string& nickname);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Runs f with this device's engine current, as its own frames run.
  template <typename F>
  auto Run(F&& f) {
    Engine::Scope scope(*engine_);
    return f();
  }
  // One 1/60 s frame.
  void Frame();

  NetClient& Client() { return net_->Client(); }
  NetworkScene& Scene() { return net_->Scene(); }
  int Actor() const;
  GameObject* Find(const std::string& path);
  const std::string& Nickname() const { return nickname_; }

 private:
  std::string nickname_;
  std::unique_ptr<Engine> engine_;
  NetSystem* net_ = nullptr;
};

}  // namespace ef::net::test
