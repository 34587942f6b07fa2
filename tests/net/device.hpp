#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.hpp"
#include "net/client/net_system.hpp"

namespace ef::net::test {

// One device of a networked test: an engine of its own with its network
// system and its own clock. The engine is one per process, so a device makes
// its engine (and time) current around everything it runs and hands them back.
class Device {
 public:
  Device(uint16_t port, int n, const std::string& nickname);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Runs f with this device's engine and time current.
  template <typename F>
  auto Run(F&& f) {
    Scope scope(*this);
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
  struct Clock {
    float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0, fixedDeltaTime = 0.02f, timeScale = 1;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    long frameCount = 0, fixedStepCount = 0;
    void Save();
    void Restore() const;
  };
  class Scope {
   public:
    explicit Scope(Device& device);
    ~Scope();

   private:
    Device& device_;
    Engine* previous_;
    Clock previousClock_;
  };

  std::string nickname_;
  std::unique_ptr<Engine> engine_;
  NetSystem* net_ = nullptr;
  Clock clock_;
};

}  // namespace ef::net::test
