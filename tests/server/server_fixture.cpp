/*
 * Provides a well-behaved client that measures whether the server still answers, and a fixture
 * that runs the server and steps this client alongside load from the attack tool. StartServer has
 * to come first, since it sets the port that Settings copies.
 */
#include "tests/server/server_fixture.hpp"

#include <fmt/format.h>

#include <thread>

#include "tests/support/loopback_client.hpp"

namespace ef::net::test {

using Clock = std::chrono::steady_clock;

HealthyClient::HealthyClient(uint16_t port, int n)
    : client_(ef::test::LoopbackClientSettings(port)),
      userId_(wire::SignInKey::FromSeed(fmt::format("healthy-key-{:020d}", n)).UserId()) {
  client_.SetIdentity(wire::SignInKey::FromSeed(fmt::format("healthy-key-{:020d}", n)));
  client_.SetNickname(fmt::format("Healthy{}", n));
  client_.AddListener(this);
}

bool HealthyClient::Connect(double seconds) {
  client_.ConnectToRegion("test");
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  // A disconnect ends the wait early, so a refused client does not use up the whole timeout.
  while (!ready && !disconnected && Clock::now() < deadline) {
    client_.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return ready;
}

// Keeps at most one question open, asking for the client's own user id. If one sent at 0 s has no
// answer just after 2 s, it counts as unanswered and the same step asks again, as the 50 ms pause
// is long over.
void HealthyClient::Step() {
  client_.Service();
  if (!ready || disconnected) return;
  const auto now = Clock::now();
  if (asking_ && now - askedAt_ > std::chrono::seconds(2)) {
    ++unanswered;
    asking_ = false;
  }
  // A player's pace, well inside the call rate a connection is allowed.
  if (asking_ || now - askedAt_ < std::chrono::milliseconds(50)) return;
  client_.FindFriends({userId_});
  asking_ = true;
  askedAt_ = now;
}

void HealthyClient::OnFriendListUpdate(const std::vector<FriendInfo>&) {
  // An answer that arrives after its question was given up, with no new one open, is not counted.
  if (!asking_) return;
  asking_ = false;
  ++answered;
}

void HealthyClient::OnDisconnected(const DisconnectInfo& info) {
  disconnect = info;
  disconnected = true;
  ready = false;
}

// Can be called again within a test: the running server is stopped first, and port then holds the
// new server's port.
void ServerBinaryTest::StartServer(const std::string& configJson, int workers) {
  if (server.Pid() > 0) server.Stop(5);
  const auto config = server.WriteConfig(configJson);
  ASSERT_EQ(
      server.Start(EF_SERVER_BINARY, {"--host", "127.0.0.1", "--port", "0", "--region", "test", "--workers",
                                      std::to_string(workers), "--config", config.string()}),
      "");
  port = server.WaitForPort(10);
  ASSERT_NE(port, 0) << server.Log();
}

bool ServerBinaryTest::Drive(tools::Attack& attack, HealthyClient& healthy, const std::function<bool()>& done,
                             double seconds) {
  // Both sides take turns on one thread, so a slow attack step also delays the healthy client.
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    attack.Step();
    healthy.Step();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return false;
}

tools::AttackSettings ServerBinaryTest::Settings(tools::AttackKind kind) const {
  tools::AttackSettings settings;
  settings.kind = kind;
  settings.port = port;
  return settings;
}

}  // namespace ef::net::test
