/*
 * Sets up a device with its own engine and a client that has its key and nickname before the first
 * frame. Lookups go through Run, so they search this device's scene.
 */
#include "tests/net/device.hpp"

#include "tests/net/net_fixture.hpp"
#include "tests/support/loopback_client.hpp"

namespace ef::net::test {

Device::Device(uint16_t port, int n, const std::string& nickname)
    : nickname_(nickname), engine_(std::make_unique<Engine>()) {
  Run([&] {
    net_ = engine_->AddSystem<NetSystem>(ef::test::LoopbackClientSettings(port));
    net_->Client().SetIdentity(Key(n));
    net_->Client().SetNickname(nickname);
  });
}

Device::~Device() = default;

void Device::Frame() { engine_->Frame(1.f / 60); }

// 0 means there is no local player.
int Device::Actor() const {
  const Player* local = net_->Client().LocalPlayer();
  return local ? local->actorNumber : 0;
}

GameObject* Device::Find(const std::string& path) {
  return Run([&] { return GameObject::Find(path); });
}

}  // namespace ef::net::test
