// The service at scale, end to end with the real binaries: the workers of one
// node, and nodes that share one lobby through a real redis-server.
#include <signal.h>

#include "net/server/redis_link.hpp"
#include "tests/server/scale_fixture.hpp"

namespace ef::net::test {
namespace {

constexpr double kExpirySeconds = 2;

std::vector<std::string> RedisNode(const RedisServer& redis, const std::string& name) {
  return {"--workers",
          "2",
          "--redis",
          redis.Address(),
          "--node",
          name,
          "--directory-expiry",
          std::to_string(kExpirySeconds)};
}

class ScaleListenTest : public ScaleTest, public ::testing::WithParamInterface<const char*> {};

// On every address the node cannot name the one a player used: the redirect keeps it.
TEST_P(ScaleListenTest, AWorkerRedirectCarriesAClientIntoItsRoom) {
  const auto ports = StartNode({"--host", GetParam(), "--workers", "4"});
  ASSERT_EQ(ports.size(), 4u);
  // On two workers' ports: the room lives on one worker, so at least one of them is sent there.
  Player& ada = Join(ports[0], 1);
  Player& bob = Join(ports[1], 2);
  ASSERT_TRUE(ada.client.CreateRoom("meeting", RoomOptions{}));
  ASSERT_TRUE(Until([&] { return ada.inRoom; })) << nodes[0]->Log();
  ASSERT_TRUE(bob.client.JoinRoom("meeting"));
  ASSERT_TRUE(Until([&] { return bob.inRoom && ada.client.PlayerCount() == 2; })) << nodes[0]->Log();
  EXPECT_EQ(bob.client.PlayerCount(), 2);
  EXPECT_TRUE(bob.client.IsConnectedAndReady());
  ASSERT_TRUE(bob.client.SendCall(Hello()));
  EXPECT_TRUE(Until([&] { return ada.calls.size() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Listen, ScaleListenTest, ::testing::Values("127.0.0.1", "0.0.0.0"),
                         [](const auto& info) {
                           return std::string(info.param[0] == '0' ? "Any" : "Loopback");
                         });

TEST_F(ScaleTest, ARandomJoinFindsARoomOfAnotherWorker) {
  const auto ports = StartNode({"--workers", "3"});
  ASSERT_EQ(ports.size(), 3u);
  Player& ada = Join(ports[0], 1);
  ASSERT_TRUE(ada.client.CreateRoom("open-house", RoomOptions{}));
  ASSERT_TRUE(Until([&] { return ada.inRoom; }));
  for (size_t i = 1; i < ports.size(); ++i) {
    Player& guest = Join(ports[i], static_cast<int>(10 + i));
    ASSERT_TRUE(guest.client.JoinRandomRoom());
    ASSERT_TRUE(Until([&] { return guest.inRoom; })) << "from worker " << i;
    EXPECT_EQ(guest.client.CurrentRoom().name, "open-house");
  }
  EXPECT_TRUE(Until([&] { return ada.client.PlayerCount() == 3; }));
}

// The connections of one address are counted over every worker of the node:
// spreading them over the workers' ports gets no more of them.
TEST_F(ScaleTest, AnAddressHoldsItsConnectionBudgetOverAllWorkers) {
  tools::ServerProcess probe;
  const auto config = probe.WriteConfig(R"({"limits": {"connectionsPerAddress": 3}})");
  const auto ports = StartNode({"--workers", "4", "--config", config.string()});
  ASSERT_EQ(ports.size(), 4u);
  for (int i = 0; i < 3; ++i) Join(ports[i], i + 1);
  Player& fourth = *players.emplace_back(std::make_unique<Player>(ports[3], 4));
  ASSERT_TRUE(Until([&] { return fourth.gone; })) << nodes[0]->Log();
  EXPECT_FALSE(fourth.ready);
  EXPECT_EQ(fourth.ended.code, wire::TOO_MANY_CONNECTIONS);
}

class RedisScaleTest : public ScaleTest {
 protected:
  void SetUp() override {
    if (const std::string why = redis.Start(); !why.empty())
      GTEST_SKIP() << "no Redis for these tests: " << why;
  }
  RedisServer redis;
};

TEST_F(RedisScaleTest, TwoClientsOnDifferentNodesMeetInOneRoom) {
  const auto north = StartNode(RedisNode(redis, "north"));
  const auto south = StartNode(RedisNode(redis, "south"));
  ASSERT_FALSE(north.empty());
  ASSERT_FALSE(south.empty());
  Player& ada = Join(north[0], 1);
  Player& bob = Join(south[0], 2);
  ASSERT_TRUE(bob.client.JoinLobby());
  ASSERT_TRUE(ada.client.CreateRoom("bridge", RoomOptions{}));
  ASSERT_TRUE(Until([&] { return ada.inRoom; })) << nodes[0]->Log();
  // The lobby of the other node lists it, and ada's presence there says she is in a room.
  ASSERT_TRUE(Until([&] { return bob.lobby["bridge"] == 1; })) << nodes[1]->Log();
  ASSERT_TRUE(bob.client.FindFriends({ada.userId}));
  ASSERT_TRUE(Until([&] { return bob.friendAnswers == 1; }));
  ASSERT_EQ(bob.friends.size(), 1u);
  EXPECT_TRUE(bob.friends[0].isOnline);
  EXPECT_EQ(bob.friends[0].presence, FriendInfo::Presence::InRoom);
  ASSERT_TRUE(bob.client.JoinRoom("bridge"));
  ASSERT_TRUE(Until([&] { return bob.inRoom && ada.client.PlayerCount() == 2; }))
      << nodes[0]->Log() << nodes[1]->Log();
  ASSERT_TRUE(ada.client.SendCall(Hello()));
  EXPECT_TRUE(Until([&] { return bob.calls.size() == 1; }));
}

TEST_F(RedisScaleTest, AKilledNodeIsGoneFromTheDirectoryWithinItsExpiry) {
  const auto north = StartNode(RedisNode(redis, "north"));
  const auto south = StartNode(RedisNode(redis, "south"));
  Player& ada = Join(north[0], 1);
  Player& bob = Join(south[0], 2);
  ASSERT_TRUE(bob.client.JoinLobby());
  ASSERT_TRUE(ada.client.CreateRoom("doomed", RoomOptions{}));
  ASSERT_TRUE(Until([&] { return bob.lobby["doomed"] == 1; })) << nodes[1]->Log();
  RedisLink link;
  ASSERT_EQ(link.Connect(redis.Address()), "");
  auto northKeys = [&] {
    int count = 0;
    for (const auto& key : link.Command({"KEYS", "ef:test:*"}).items)
      if (key.text == "ef:test:node:north" || key.text == "ef:test:room:doomed" ||
          key.text == "ef:test:user:" + ada.userId)
        ++count;
    return count;
  };
  EXPECT_EQ(northKeys(), 3);

  ::kill(nodes[0]->Pid(), SIGKILL);
  nodes[0]->Wait(5);
  // Generous beyond the expiry only so that a slow machine does not fail it.
  ASSERT_TRUE(Until([&] { return bob.lobby["doomed"] == 0; }, 4 * kExpirySeconds + 5)) << nodes[1]->Log();
  EXPECT_EQ(northKeys(), 0);
  ASSERT_TRUE(bob.client.FindFriends({ada.userId}));
  ASSERT_TRUE(Until([&] { return bob.friendAnswers == 1; }));
  EXPECT_FALSE(bob.friends.at(0).isOnline);
}

TEST_F(RedisScaleTest, SigningInOnAnotherNodeEndsTheFirstConnection) {
  const auto north = StartNode(RedisNode(redis, "north"));
  const auto south = StartNode(RedisNode(redis, "south"));
  Player& first = Join(north[0], 7);
  bool ended = false;
  struct Watch : ClientListener {
    bool& ended;
    explicit Watch(bool& e) : ended(e) {}
    void OnDisconnected(const DisconnectInfo& info) override {
      ended = info.code == wire::SIGNED_IN_ELSEWHERE;
    }
  } watch(ended);
  first.client.AddListener(&watch);
  Join(south[0], 7);
  EXPECT_TRUE(Until([&] { return ended; })) << nodes[0]->Log();
  first.client.RemoveListener(&watch);
}

}  // namespace
}  // namespace ef::net::test
