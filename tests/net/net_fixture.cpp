/*
 * Sets real clients and hand-driven ENet peers against a server embedded in the test process.
 * SetUp starts that server on loopback with a data directory of its own. After that a test moves
 * its clients and peers forward through Until, which services them on the calling thread and then
 * tests a condition on what they have recorded. Pointers handed out are borrowed from the
 * fixture's lists, which TearDown empties.
 */
#include "tests/net/net_fixture.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "net/proto/protocol_version.hpp"
#include "tests/support/loopback_client.hpp"

namespace ef::net::test {

// The number is padded to 20 digits, so each n gives a seed of 32 characters: 12 of prefix and 20
// of number.
wire::SignInKey Key(int n) { return wire::SignInKey::FromSeed(fmt::format("test-device-{:020d}", n)); }
std::string UserId(int n) { return Key(n).UserId(); }

wire::ClientMessage SignInAnswer(const wire::SignInKey& key, const wire::SignInChallenge& challenge,
                                 const std::string& nickname) {
  wire::ClientMessage m;
  auto* auth = m.mutable_authenticate();
  auth->set_protocol(wire::kProtocolVersion);
  auth->set_user_id(key.UserId());
  auth->set_nickname(nickname);
  auth->set_public_key(key.PublicKey());
  // The signature covers this challenge's nonce and region, so an answer can only be built once
  // the challenge is in.
  auth->set_signature(key.Sign(challenge.nonce(), challenge.region()));
  return m;
}

bool Recorder::Saw(const std::string& event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

TestClient::TestClient(uint16_t port, const wire::SignInKey& key, const std::string& nickname)
    : client(ef::test::LoopbackClientSettings(port)) {
  client.SetIdentity(key);
  client.SetNickname(nickname);
  // Registered before any connection starts, so seen has the events from the first one on. The
  // destructor takes it off again because seen, declared after client, is destroyed before it.
  client.AddListener(&seen);
}

RawPeer::RawPeer(uint16_t port, uint32_t protocol, const char* bindHost) {
  ENetAddress from{};
  // The port in from stays 0, so the system still picks the local port.
  if (bindHost) enet_address_set_host(&from, bindHost);
  host_ = enet_host_create(bindHost ? &from : nullptr, 1, wire::kChannelCount, 0, 0);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = port;
  // The protocol version travels as ENet's connect data. This only begins the connection:
  // connected turns true in a later Service.
  peer_ = enet_host_connect(host_, &address, wire::kChannelCount, protocol);
}

RawPeer::~RawPeer() {
  // Sends the notice at once, since the host goes next and nothing could send a queued one. After
  // Kill both pointers are null and there is nothing to do.
  if (peer_) enet_peer_disconnect_now(peer_, 0);
  if (host_) enet_host_destroy(host_);
}

void RawPeer::Send(const std::string& bytes, uint8_t channel) {
  enet_peer_send(peer_, channel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

void RawPeer::Service() {
  if (!host_) return;
  ENetEvent event;
  // A timeout of 0 takes what is waiting without blocking, until no event is left.
  while (enet_host_service(host_, &event, 0) > 0) {
    if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      received.emplace_back(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
      // Bytes that do not parse still take a place, so messages[i] belongs to received[i].
      messages.emplace_back().ParseFromString(received.back());
      enet_packet_destroy(event.packet);
    }
  }
  enet_host_flush(host_);
}

// The result points into messages, so use it before the next Service, which may grow that vector.
const wire::SignInChallenge* RawPeer::Challenge() const {
  for (const auto& m : messages)
    if (m.has_sign_in_challenge()) return &m.sign_in_challenge();
  return nullptr;
}

void RawPeer::Kill() {
  // A reset tells the other side nothing, so the server has to notice the silence itself. The null
  // pointers make Service and the destructor skip this peer from now on.
  enet_peer_reset(peer_);
  peer_ = nullptr;
  enet_host_destroy(host_);
  host_ = nullptr;
}

void NetTest::SetUp() {
  dataDir = std::filesystem::temp_directory_path() /
            fmt::format("ef-net-{}-{}", ::getpid(),
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dataDir);
  // Port 0 lets the system pick a free one, so test runs side by side do not clash. The real
  // number exists only after Start and is read from Ports().
  config.listen = {ListenAddress{"127.0.0.1", 0}};
  config.region = "test";
  config.dataDir = dataDir;
  config.peerTimeoutMs = 1000;
  ASSERT_EQ(server.Start(config), "");
  port = server.Ports().front();
}

void NetTest::TearDown() {
  // Clients and peers go while the server still runs, and the directory goes once it has stopped.
  clients_.clear();
  raws_.clear();
  server.Stop();
  std::filesystem::remove_all(dataDir);
}

TestClient* NetTest::Client(int n, const std::string& nickname) {
  clients_.push_back(std::make_unique<TestClient>(port, Key(n), nickname));
  return clients_.back().get();
}

TestClient* NetTest::Connected(int n, const std::string& nickname, bool lobby) {
  TestClient* c = Client(n, nickname);
  EXPECT_TRUE(c->client.ConnectToRegion("test"));
  EXPECT_TRUE(Until([&] { return c->seen.Saw("ConnectedToMaster"); })) << nickname << " did not connect";
  if (lobby) {
    c->client.JoinLobby();
    // Waits for the first list as well as the event, so callers can read roomLists.front()
    // straight away.
    EXPECT_TRUE(Until([&] { return c->seen.Saw("JoinedLobby") && !c->seen.roomLists.empty(); }));
  }
  return c;
}

RawPeer* NetTest::Raw(uint32_t protocol, const char* bindHost) {
  raws_.push_back(std::make_unique<RawPeer>(port, protocol, bindHost));
  return raws_.back().get();
}

RawPeer* NetTest::RawConnected(int n, const std::string& nickname) {
  RawPeer* raw = Raw();
  EXPECT_TRUE(Until([&] { return raw->Challenge() != nullptr; }));
  // EXPECT does not end the function, and the next line dereferences the challenge.
  if (!raw->Challenge()) return raw;
  raw->Send(SignInAnswer(Key(n), *raw->Challenge(), nickname));
  EXPECT_TRUE(Until([&] { return raw->messages.size() > 1; }));
  EXPECT_TRUE(raw->messages.back().has_welcome());
  return raw;
}

RawPeer* NetTest::RawInRoom(int n, const std::string& nickname, const std::string& room, uint32_t places) {
  RawPeer* raw = RawConnected(n, nickname);
  wire::ClientMessage join;
  auto* m = join.mutable_join_or_create_room();
  m->set_name(room);
  m->mutable_options()->set_max_players(places);
  m->mutable_options()->set_open(true);
  m->mutable_options()->set_visible(true);
  raw->Send(join);
  EXPECT_TRUE(Until([&] { return ActorOf(raw) != 0; })) << nickname << " did not get into " << room;
  return raw;
}

int NetTest::ActorOf(const RawPeer* peer) {
  // Newest first, so a peer that joined twice gives its latest actor. The number stays after the
  // peer leaves; 0 means it has not joined yet.
  for (auto it = peer->messages.rbegin(); it != peer->messages.rend(); ++it)
    if (it->has_room_joined()) return it->room_joined().local_actor();
  return 0;
}

void NetTest::Remove(TestClient* client) {
  std::erase_if(clients_, [&](const auto& c) { return c.get() == client; });
}

// Each round services everyone before it asks done(), so a condition that already holds still
// costs one round.
bool NetTest::Until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    for (auto& c : clients_) c->client.Service();
    for (auto& p : raws_) p->Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace ef::net::test
