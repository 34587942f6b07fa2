// Each bound of the server under the attack it is for, from 127.0.0.2, while a
// player on 127.0.0.1 keeps asking and must keep being answered.
#include <fmt/format.h>

#include "tests/server/server_fixture.hpp"

namespace ef::net::test {
namespace {

using tools::AttackKind;

TEST_F(ServerBinaryTest, HalfOpenHandshakesFromOneAddressLockNobodyOut) {
  StartServer(R"({"limits": {"handshakeTimeoutMs": 500}})");
  HealthyClient healthy(port, 1);
  ASSERT_TRUE(healthy.Connect(5));
  // Every peer slot of the host, asked for at once and never answered.
  auto attack = tools::MakeAttack(Settings(AttackKind::HalfOpen));
  // One step puts the half-open handshakes in place before the new player asks, so he connects
  // while they are pending.
  attack->Step();
  HealthyClient late(port, 2);
  EXPECT_TRUE(late.Connect(2.5)) << "a new player is locked out";
  EXPECT_TRUE(Drive(
      *attack, healthy, [&] { return server.Log().find("handshake not finished") != std::string::npos; }, 10))
      << server.Log();
  EXPECT_NE(server.Log().find("event=dropped_datagrams address=127.0.0.2"), std::string::npos);
  // Zero unanswered would also hold for a player who never asked, so the two checks belong
  // together.
  EXPECT_GT(healthy.answered, 0);
  EXPECT_EQ(healthy.unanswered, 0);
}

TEST_F(ServerBinaryTest, ReconnectingRefillsNoBudget) {
  // In the second case 15 calls stay below the connection's own burst of 20, so only the address
  // budget of 50 can refuse: three connections make 45 calls, and the fourth goes over.
  struct Case {
    const char* name;
    std::string limits;
    int callsPerConnection;
    wire::ErrorCode refusal;
  } cases[] = {
      {"new connections", R"("connectionBurst": 5, "connectionsPerMinute": 6)", 0,
       wire::TOO_MANY_CONNECTIONS},
      {"calls of the address", R"("callBurst": 20, "addressCallBurst": 50, "addressCallsPerSecond": 1)", 15,
       wire::RATE_LIMITED},
  };
  for (const Case& c : cases) {
    // Doubled braces stand for one brace in fmt, so the first case becomes {"limits":
    // {"connectionBurst": 5, "connectionsPerMinute": 6}}.
    StartServer(fmt::format(R"({{"limits": {{{}}}}})", c.limits));
    HealthyClient healthy(port, 1);
    ASSERT_TRUE(healthy.Connect(5)) << c.name;
    auto settings = Settings(AttackKind::Reconnect);
    settings.callsPerConnection = c.callsPerConnection;
    settings.maxConnections = 40;
    auto attack = tools::MakeAttack(settings);
    EXPECT_TRUE(Drive(
        *attack, healthy, [&] { return attack->Tally().Refused(c.refusal) > 0; }, 15))
        << c.name << ": signed in " << attack->Tally().signedIn << " times\n"
        << server.Log();
    // The first case allows 5 at once and then one every ten seconds, and the second runs out
    // during the fourth connection. A bound of 8 leaves room for refills and is far below the 40
    // connections allowed to the attack.
    EXPECT_LE(attack->Tally().signedIn, 8) << c.name;
    // The refusal can come early, so the attack runs on until the player has had three answers.
    EXPECT_TRUE(Drive(
        *attack, healthy, [&] { return healthy.answered >= 3; }, 10))
        << c.name;
    EXPECT_EQ(healthy.unanswered, 0) << c.name;
  }
}

TEST_F(ServerBinaryTest, ASlowReaderIsDroppedWithAReason) {
  // The long peer timeout keeps a plain timeout from ending the connection first. The bound on
  // waiting bytes is what must act, and the log line below has to give its number.
  StartServer(R"({"peerTimeoutMs": 30000, "limits": {"maxQueuedBytesPerPeer": 65536}})");
  HealthyClient healthy(port, 1);
  ASSERT_TRUE(healthy.Connect(5));
  auto attack = tools::MakeAttack(Settings(AttackKind::SlowReader));
  EXPECT_TRUE(Drive(
      *attack, healthy, [&] { return attack->Tally().disconnects > 0; }, 20))
      << server.Log();
  EXPECT_EQ(attack->Tally().Refused(wire::RATE_LIMITED), 1);
  EXPECT_NE(server.Log().find("reads slower than the server sends: more than 65536 bytes waiting"),
            std::string::npos)
      << server.Log();
  EXPECT_GT(healthy.answered, 0);
  EXPECT_EQ(healthy.unanswered, 0);
}

TEST_F(ServerBinaryTest, AConnectionThatNeverSignsInIsClosed) {
  StartServer(R"({"limits": {"signInTimeoutMs": 500}})");
  HealthyClient healthy(port, 1);
  ASSERT_TRUE(healthy.Connect(5));
  auto settings = Settings(AttackKind::NoSignIn);
  settings.idlePeers = 3;
  auto attack = tools::MakeAttack(settings);
  // All three idle peers have to be closed, each with the code, not just the first.
  EXPECT_TRUE(Drive(
      *attack, healthy, [&] { return attack->Tally().Closed(wire::NOT_AUTHENTICATED) >= 3; }, 10))
      << server.Log();
  EXPECT_NE(server.Log().find("did not sign in within 500 ms"), std::string::npos) << server.Log();
  // The player who signed in long before the deadline is still there.
  EXPECT_TRUE(healthy.ready);
  EXPECT_GT(healthy.answered, 0);
  EXPECT_EQ(healthy.unanswered, 0);
}

TEST_F(ServerBinaryTest, AnOversizedMessageIsRefusedInWords) {
  StartServer();
  HealthyClient healthy(port, 1);
  ASSERT_TRUE(healthy.Connect(5));
  struct Case {
    const char* name;
    size_t bytes;
  } cases[] = {
      {"just over the limit", 4097},
      {"over what ENet reassembles", 64 * 1024},
  };
  // Both sizes go to the same server with the same player connected, so the counts after the loop
  // cover both.
  for (const Case& c : cases) {
    auto settings = Settings(AttackKind::Oversized);
    settings.oversizedBytes = c.bytes;
    auto attack = tools::MakeAttack(settings);
    EXPECT_TRUE(Drive(
        *attack, healthy, [&] { return attack->Tally().Closed(wire::MALFORMED_MESSAGE) > 0; }, 10))
        << c.name << "\n"
        << server.Log();
    EXPECT_NE(server.Log().find("code=MALFORMED_MESSAGE"), std::string::npos) << c.name;
  }
  // 64 * 1024 is 65536, so this line can only come from the second case.
  EXPECT_NE(server.Log().find("a message of 65536 bytes, over the limit of 4096"), std::string::npos)
      << server.Log();
  EXPECT_GT(healthy.answered, 0);
  EXPECT_EQ(healthy.unanswered, 0);
}

}  // namespace
}  // namespace ef::net::test
