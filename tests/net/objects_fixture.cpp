/*
 * Runs several devices against the test server, on small scenes and templates kept here as JSON.
 * SetUp describes the probe components and writes the assets before a device loads a scene that
 * names them. Settle, Frames and FramesFor then run all devices in turn on the test's thread,
 * while the probes note the calls and stream values that arrive. Code that needs a device's own
 * engine or scene goes through Device::Run.
 */
#include "tests/net/objects_fixture.hpp"

#include <chrono>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "net/client/network_identity.hpp"
#include "net/client/online_mode.hpp"
#include "game/online/room_protocol.hpp"

namespace ef::net::test {

// Die is listed like the others, so being an operation here is not what makes something a remote
// call.
EF_COMPONENT(CallProbe) {
  t.Op("flip", &CallProbe::flip)
      .Op("DestroyNetwork", &CallProbe::DestroyNetwork)
      .Op("PunCharacterChosen", &CallProbe::PunCharacterChosen)
      .Op("IsReadyMasterNetwork", &CallProbe::IsReadyMasterNetwork)
      .Op("IsReadyAnotherPlayerNetwork", &CallProbe::IsReadyAnotherPlayerNetwork)
      .Op("RestartLevelNetwork", &CallProbe::RestartLevelNetwork)
      .Op("Die", &CallProbe::Die);
}
EF_COMPONENT(StreamProbe) {}
// Lets a scene set count by name, as kLevel does with 2.
EF_COMPONENT(DiamondSpawner) { t.Field("count", &DiamondSpawner::count); }

void CallProbe::Hear(std::string what) {
  heard.push_back(std::move(what));
  // Grows together with heard, so senders[i] is who sent heard[i].
  senders.push_back(NetworkScene::Current()->CallSender());
}

void CallProbe::RestartLevelNetwork() {
  Hear("RestartLevelNetwork");
  NetworkScene::Current()->LoadLevel(Engine::Instance().ActiveSceneName());
}

void StreamProbe::OnSerializeView(NetStream& stream) {
  // One call serves both directions: it writes the two values or fills them in, as the stream
  // demands. Only a read is kept, so "Cave" and 2 become "Cave:2".
  Exchange(stream, streams::ChooseLevel, levelName, indice);
  if (stream.IsReading()) reads.push_back(levelName + ":" + std::to_string(indice));
}

// The map is shared by all devices in the process, and the engine's address keeps their counts
// apart.
void DiamondSpawner::Awake() { ++loads_[&Engine::Instance()]; }

int DiamondSpawner::Loads(Device* device) {
  return device->Run([] { return loads_[&Engine::Instance()]; });
}

void DiamondSpawner::Start() {
  NetworkScene* scene = NetworkScene::Current();
  // Only the host spawns. If each device did, three of them would make six diamonds out of a count
  // of 2.
  if (!scene || !NetSystem::Find()->Client().IsHost()) return;
  for (int i = 0; i < count; ++i) scene->Instantiate("Net/Diamond", Vec3{static_cast<float>(i), 0, 0});
}

namespace {

const char* kSceneA = R"({"objects": [
  {"name": "Controller", "components": [{"type": "NetworkIdentity", "viewId": 1}, {"type": "CallProbe"}]},
  {"name": "Chooser", "components": [{"type": "NetworkIdentity", "viewId": 2}, {"type": "StreamProbe"}]}
]})";
// View 7 exists only in this scene, so a device still in "a" has no object for it.
const char* kSceneB = R"({"objects": [
  {"name": "Controller", "components": [{"type": "NetworkIdentity", "viewId": 1}, {"type": "CallProbe"}]},
  {"name": "Chooser", "components": [{"type": "NetworkIdentity", "viewId": 2}, {"type": "StreamProbe"}]},
  {"name": "OnlyInB", "components": [{"type": "NetworkIdentity", "viewId": 7}, {"type": "CallProbe"}]}
]})";
const char* kLevel = R"({"objects": [
  {"name": "Manager", "components": [{"type": "NetworkIdentity", "viewId": 1}, {"type": "CallProbe"},
                                     {"type": "DiamondSpawner", "count": 2}]}
]})";
// No viewId here, unlike the scene objects: one template yields many copies, and a fixed number
// would be the same on all of them.
const char* kDiamond = R"({"objects": [
  {"name": "Diamond", "components": [{"type": "NetworkIdentity"}, {"type": "CallProbe"}]}
]})";
// The gravity scale is not 0, so a copy that ends at 0 shows that the owner's change reached it.
const char* kHero = R"({"objects": [
  {"name": "Hero", "components": [{"type": "NetworkIdentity"}, {"type": "IsOnline"},
    {"type": "Rigidbody2D", "gravityScale": 1.5}, {"type": "BoxCollider2D"},
    {"type": "TransformSynchroniser"}, {"type": "Body2DSynchroniser"}]}
]})";

}  // namespace

void ObjectsTest::SetUp() {
  NetTest::SetUp();
  DescribeCallProbe(TypeRegistry::Get());
  DescribeStreamProbe(TypeRegistry::Get());
  DescribeDiamondSpawner(TypeRegistry::Get());
  ResetStatics();
  // Tests start in online mode; one that needs local mode sets its own query.
  OnlineMode::SetQuery([] { return true; });
  SetLogSink([this](std::string_view line) { logLines.emplace_back(line); });
  assets_ = std::make_unique<ef::test::TempAssets>();
  assets_->Write("scenes/a.json", kSceneA);
  assets_->Write("scenes/b.json", kSceneB);
  assets_->Write("scenes/level.json", kLevel);
  assets_->Write("templates/Net/Diamond.json", kDiamond);
  assets_->Write("templates/Net/Hero.json", kHero);
}

void ObjectsTest::TearDown() {
  // Devices go first, while the server, the assets and the log sink they may still use are there.
  // The sink captures this fixture, so it must be cleared before the fixture is gone.
  devices_.clear();
  assets_.reset();
  SetLogSink(nullptr);
  ResetStatics();
  NetTest::TearDown();
}

Device* ObjectsTest::AddDevice(int n, const std::string& nickname, const std::string& scene) {
  // Held by unique_ptr, so earlier Device pointers stay valid when the vector grows.
  devices_.push_back(std::make_unique<Device>(port, n, nickname));
  Device* device = devices_.back().get();
  device->Run([&] {
    EXPECT_TRUE(Engine::Instance().LoadSceneNow(scene));
    device->Scene().SetAutomaticallySyncScene(true);
  });
  return device;
}

void ObjectsTest::JoinMatch(Device* device) {
  // A device that has left a room may still be connected, so only a disconnected one connects
  // here. A failed ASSERT below ends this function but not the test that called it.
  if (device->Client().State() == ClientState::Disconnected) device->Client().ConnectToRegion("test");
  ASSERT_TRUE(Settle([&] { return device->Client().IsConnectedAndReady(); })) << device->Nickname();
  device->Client().JoinOrCreateRoom("Match", RoomOptions{3, true, true, true});
  ASSERT_TRUE(Settle([&] { return device->Client().InRoom(); })) << device->Nickname();
}

void ObjectsTest::Leave(Device* device) {
  device->Client().LeaveRoom();
  ASSERT_TRUE(Settle([&] { return !device->Client().InRoom(); }));
}

// Until would not do here: it services the base fixture's clients and raw peers, not these
// devices. In turn, this loop does not service those.
bool ObjectsTest::Settle(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    for (auto& d : devices_) d->Frame();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Has no condition to wait for, so it suits checks that something does not happen: Frames(20)
// gives it at least 20 ms.
void ObjectsTest::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    for (auto& d : devices_) d->Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void ObjectsTest::FramesFor(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    for (auto& d : devices_) d->Frame();
    // The pause follows each round, so FramesFor(1) is normally one round of about 16 ms, and 60
    // such calls last about a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

CallProbe* ObjectsTest::Probe(Device* device, const std::string& path) {
  GameObject* object = device->Find(path);
  return object ? object->GetComponent<CallProbe>() : nullptr;
}

std::vector<std::string> ObjectsTest::Heard(Device* device, const std::string& path) {
  CallProbe* probe = Probe(device, path);
  // A missing object or probe gives "<no path>" with the path filled in, so a failed comparison
  // does not look like a probe that heard nothing.
  return probe ? probe->heard : std::vector<std::string>{"<no " + path + ">"};
}

std::vector<std::string> ObjectsTest::Networked(Device* device, const std::string& templateName) {
  return device->Run([&] {
    std::vector<std::string> out;
    for (NetworkIdentity* identity : FindObjectsOfType<NetworkIdentity>(true))
      if (identity->TemplateName() == templateName && !identity->gameObject()->IsDestroyed())
        out.push_back(identity->gameObject()->name + "@" + std::to_string(identity->viewId));
    // Sorted so that lists from two devices compare equal whatever order the objects were found
    // in. The order is that of text: "Diamond@10" comes before "Diamond@9".
    std::sort(out.begin(), out.end());
    return out;
  });
}

}  // namespace ef::net::test
