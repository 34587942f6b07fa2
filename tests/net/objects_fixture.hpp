#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "net/client/net_stream.hpp"
#include "tests/net/device.hpp"
#include "tests/net/net_fixture.hpp"
#include "tests/support/temp_assets.hpp"

namespace ef::net::test {

// Answers remote calls by writing down what it heard ("flip", "DestroyNetwork:3:x"...).
class CallProbe : public Component {
 public:
  std::vector<std::string> heard;
  std::vector<int> senders;
  void flip() { Hear("flip"); }
  void DestroyNetwork(int n, std::string s) { Hear("DestroyNetwork:" + std::to_string(n) + ":" + s); }
  void PunCharacterChosen(std::string element) { Hear("PunCharacterChosen:" + element); }
  void IsReadyMasterNetwork(bool ready) { Hear(std::string("IsReadyMasterNetwork:") + (ready ? "1" : "0")); }
  void IsReadyAnotherPlayerNetwork(bool ready) {
    Hear(std::string("IsReadyAnotherPlayerNetwork:") + (ready ? "1" : "0"));
  }
  // Every device reloads the scene it is in, as a level restart does.
  void RestartLevelNetwork();
  // An operation of a component that is no remote call: a character's death.
  void Die() { Hear("Die"); }

 private:
  void Hear(std::string what);
};

// Streams the two values of the level chooser and keeps every pair it reads.
class StreamProbe : public Component, public StreamObserver {
 public:
  std::string levelName;
  int indice = 0;
  std::vector<std::string> reads;
  void OnSerializeView(NetStream& stream) override;
};

// On the host, instantiates `count` diamonds when the scene starts; counts, per
// engine, how often its scene was loaded.
class DiamondSpawner : public Component {
 public:
  int count = 0;
  void Awake() override;
  void Start() override;
  static int Loads(Device* device);

 private:
  static inline std::map<const Engine*, int> loads_;
};

// Two or three devices on the test server, each with the small test scenes:
// "a" and "b" (a controller, view 1; a level chooser, view 2; "b" also has an
// object of its own, view 7) and "level" (a manager, view 1, whose host spawns
// two diamonds); templates "Net/Diamond" and "Net/Hero".
class ObjectsTest : public NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  Device* AddDevice(int n, const std::string& nickname, const std::string& scene);
  // Connects and joins the room "Match" (made by the first to come); waits for it.
  void JoinMatch(Device* device);
  void Leave(Device* device);
  // Runs frames on every device until done() holds; false after 10 s.
  bool Settle(const std::function<bool()>& done);
  void Frames(int n);
  // Frames on every device for about this much real time, at about 60 rounds a second.
  void FramesFor(int milliseconds);

  CallProbe* Probe(Device* device, const std::string& path);
  std::vector<std::string> Heard(Device* device, const std::string& path);
  // The network-instantiated objects of a device made from the template, as "name@viewId".
  std::vector<std::string> Networked(Device* device, const std::string& templateName);
  // Every line logged while the test runs.
  std::vector<std::string> logLines;

 private:
  std::unique_ptr<ef::test::TempAssets> assets_;
  std::vector<std::unique_ptr<Device>> devices_;
};

}  // namespace ef::net::test
