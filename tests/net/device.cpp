#include "tests/net/device.hpp"

#include "engine/core/time.hpp"
#include "tests/net/net_fixture.hpp"

namespace ef::net::test {

void Device::Clock::Save() {
  deltaTime = Time::deltaTime;
  unscaledDeltaTime = Time::unscaledDeltaTime;
  smoothDeltaTime = Time::smoothDeltaTime;
  fixedDeltaTime = Time::fixedDeltaTime;
  timeScale = Time::timeScale;
  time = Time::time;
  unscaledTime = Time::unscaledTime;
  fixedTime = Time::fixedTime;
  frameCount = Time::frameCount;
  fixedStepCount = Time::fixedStepCount;
}

void Device::Clock::Restore() const {
  Time::deltaTime = deltaTime;
  Time::unscaledDeltaTime = unscaledDeltaTime;
  Time::smoothDeltaTime = smoothDeltaTime;
  Time::fixedDeltaTime = fixedDeltaTime;
  Time::timeScale = timeScale;
  Time::time = time;
  Time::unscaledTime = unscaledTime;
  Time::fixedTime = fixedTime;
  Time::frameCount = frameCount;
  Time::fixedStepCount = fixedStepCount;
}

Device::Scope::Scope(Device& device)
    : device_(device), previous_(Engine::Exists() ? &Engine::Instance() : nullptr) {
  previousClock_.Save();
  device_.engine_->MakeCurrent();
  device_.clock_.Restore();
}

Device::Scope::~Scope() {
  device_.clock_.Save();
  if (previous_) previous_->MakeCurrent();
  previousClock_.Restore();
}

Device::Device(uint16_t port, int n, const std::string& nickname) : nickname_(nickname) {
  Engine* previous = Engine::Exists() ? &Engine::Instance() : nullptr;
  Clock outer;
  outer.Save();
  engine_ = std::make_unique<Engine>();
  ClientSettings settings;
  settings.regions = {Region{"test", "127.0.0.1", port}};
  settings.embedLocalServer = false;
  settings.connectTimeoutMs = 3000;
  net_ = engine_->AddSystem<NetSystem>(settings);
  net_->Client().SetIdentity(Key(n));
  net_->Client().SetNickname(nickname);
  clock_.Save();
  if (previous) previous->MakeCurrent();
  outer.Restore();
}

Device::~Device() {
  // Objects see their own engine while they are torn down.
  engine_->MakeCurrent();
  clock_.Restore();
  engine_.reset();
}

void Device::Frame() {
  Run([&] { engine_->Frame(1.f / 60); });
}

int Device::Actor() const {
  const Player* local = net_->Client().LocalPlayer();
  return local ? local->actorNumber : 0;
}

GameObject* Device::Find(const std::string& path) {
  return Run([&] { return GameObject::Find(path); });
}

}  // namespace ef::net::test
