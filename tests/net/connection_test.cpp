/*
 * Checks when the server closes a connection, which code it gives for it, and that the other
 * clients carry on. A RawPeer sends hand-made messages or plain bytes and keeps what comes back in
 * messages, while a TestClient runs the real client and records its events in seen. Network work
 * takes time, so each test waits with Until for one step to show before it takes the next.
 */
#include <fmt/format.h>

#include "net/proto/protocol_version.hpp"
#include "tests/net/net_fixture.hpp"

namespace ef::net::test {
namespace {

TEST_F(NetTest, AClientOfAnotherProtocolVersionIsToldWhy) {
  RawPeer* raw = Raw(wire::kProtocolVersion + 1);
  ASSERT_TRUE(Until([&] { return raw->disconnected; }));
  ASSERT_FALSE(raw->messages.empty());
  // The closing must be the first message, so a peer with the wrong version is told nothing else
  // before it.
  const auto& closing = raw->messages.front();
  ASSERT_TRUE(closing.has_closing());
  EXPECT_EQ(closing.closing().code(), wire::PROTOCOL_MISMATCH);
  EXPECT_EQ(closing.closing().server_protocol(), wire::kProtocolVersion);
}

TEST_F(NetTest, AMalformedMessageClosesOnlyItsSender) {
  TestClient* host = Connected(1, "Ada");
  host->client.CreateRoom("Den", RoomOptions{2, true, true, true});
  ASSERT_TRUE(Until([&] { return host->client.InRoom(); }));

  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"bytes that are no message", std::string("\xff\xff\xff\xff\x0f garbage", 14)},
      {"larger than the limit", std::string(config.limits.maxMessageBytes + 1, '\x08')},
      {"a message of no kind", ""},
  };
  // Each case signs in under a number of its own. n is raised as the peer is made, so n - 10 is
  // the count of cases begun: 1 in the first, 3 in the last. The host's entered and left lists
  // grow across cases and must reach that same count.
  int n = 10;
  for (const Case& c : cases) {
    RawPeer* raw = RawConnected(n++, "Mallory");
    wire::ClientMessage join;
    join.mutable_join_room()->set_name("Den");
    raw->Send(join);
    // The host has to see the peer enter before the bad bytes go out, or there might be no member
    // whose leaving could be checked.
    ASSERT_TRUE(Until([&] { return host->seen.entered.size() == static_cast<size_t>(n - 10); })) << c.name;
    raw->Send(c.bytes);
    ASSERT_TRUE(Until([&] { return raw->disconnected; })) << c.name;
    EXPECT_TRUE(raw->messages.back().has_closing()) << c.name;
    EXPECT_EQ(raw->messages.back().closing().code(), wire::MALFORMED_MESSAGE) << c.name;
    ASSERT_TRUE(Until([&] { return host->seen.left.size() == static_cast<size_t>(n - 10); })) << c.name;
  }
  // The server and the room go on.
  EXPECT_TRUE(host->client.InRoom());
  // Asking for the host's own id needs an answer from the server, which shows more than InRoom, a
  // state the client holds itself.
  host->client.FindFriends({UserId(1)});
  ASSERT_TRUE(Until([&] { return host->seen.Saw("Friends"); }));
  EXPECT_TRUE(host->seen.friends.at(0).isOnline);
}

TEST_F(NetTest, AKilledClientLeavesItsRoomWhenItTimesOut) {
  TestClient* host = Connected(1, "Ada");
  host->client.CreateRoom("Den", RoomOptions{2, true, true, true});
  ASSERT_TRUE(Until([&] { return host->client.InRoom(); }));
  RawPeer* raw = RawConnected(2, "Bob");
  wire::ClientMessage join;
  join.mutable_join_room()->set_name("Den");
  raw->Send(join);
  // Killed before its join was handled, the peer would never be in the room and left would stay
  // empty.
  ASSERT_TRUE(Until([&] { return host->client.PlayerCount() == 2; }));
  raw->Kill();
  ASSERT_TRUE(Until([&] { return !host->seen.left.empty(); }));
  EXPECT_EQ(host->seen.left.front().nickName, "Bob");
  EXPECT_EQ(host->client.PlayerCount(), 1);
}

TEST_F(NetTest, ShutdownTellsEveryClient) {
  TestClient* a = Connected(1, "Ada");
  TestClient* b = Connected(2, "Bob", true);
  server.Stop();
  ASSERT_TRUE(Until([&] { return a->seen.Saw("Disconnected") && b->seen.Saw("Disconnected"); }));
  for (TestClient* c : {a, b}) {
    EXPECT_EQ(c->seen.disconnect.cause, DisconnectCause::ClosedByServer);
    EXPECT_EQ(c->seen.disconnect.code, wire::SERVER_SHUTDOWN);
  }
}

TEST_F(NetTest, RateAndConnectionLimitsCloseTheOffender) {
  // The limits are handed over in Start, so a change needs a restart, and the port is read anew
  // afterwards.
  server.Stop();
  config.limits.callsPerSecond = 1;
  config.limits.callBurst = 5;
  config.limits.connectionsPerAddress = 2;
  ASSERT_EQ(server.Start(config), "");
  port = server.Ports().front();

  TestClient* calm = Connected(1, "Ada");
  RawPeer* flooder = RawConnected(2, "Bob");  // the second connection from this address
  RawPeer* third = Raw();
  ASSERT_TRUE(Until([&] { return third->disconnected; }));
  EXPECT_EQ(third->messages.back().closing().code(), wire::TOO_MANY_CONNECTIONS);

  wire::ClientMessage lookup;
  lookup.mutable_find_friends()->add_user_ids(UserId(1));
  // With a burst of 5 and one more call a second, 20 calls in a tight loop run over the limit.
  for (int i = 0; i < 20; ++i) flooder->Send(lookup);
  ASSERT_TRUE(Until([&] { return flooder->disconnected; }));
  EXPECT_EQ(flooder->messages.back().closing().code(), wire::RATE_LIMITED);
  // Ada shares Bob's address, yet the limit closes his connection and leaves hers open.
  EXPECT_TRUE(calm->client.IsConnectedAndReady());
}

}  // namespace
}  // namespace ef::net::test
