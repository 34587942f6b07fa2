// Presence end to end with the real binary: what a lookup tells of a player
// through a session, on every layout. It never names a room.
#include <chrono>

#include "tests/server/social_fixture.hpp"

namespace ef::net::test {
namespace {

using Presence = FriendInfo::Presence;

class PresenceTest : public SocialTest {
 protected:
  // Asks again until the answer is `want` (another node may hear of a change a
  // moment later); the last answer when it never was.
  Presence AskUntil(Player& asker, const std::string& userId, Presence want) {
    Presence last = Presence::Offline;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      const int before = asker.friendAnswers;
      EXPECT_TRUE(asker.client.FindFriends({userId}));
      if (!Until([&] { return asker.friendAnswers > before; }, 5)) break;
      EXPECT_EQ(asker.friends.size(), 1u);
      if (asker.friends.empty()) break;
      EXPECT_EQ(asker.friends[0].userId, userId);
      EXPECT_EQ(asker.friends[0].isOnline, asker.friends[0].presence != Presence::Offline);
      last = asker.friends[0].presence;
      if (last == want) return last;
      Until([] { return false; }, 0.05);
    }
    return last;
  }
};

TEST_P(PresenceTest, EndToEndAFriendGoesOnlineIntoARoomIntoAMatchAndBack) {
  StartLayout();
  Player& bob = Join(Port(1), 2);
  const std::string adaId = Player::KeyOf(1).UserId();
  EXPECT_EQ(AskUntil(bob, adaId, Presence::Offline), Presence::Offline);

  auto& ada = *players.emplace_back(std::make_unique<Player>(Port(0), 1));
  ASSERT_EQ(ada.userId, adaId);
  ASSERT_TRUE(Until([&] { return ada.ready; }));
  EXPECT_EQ(AskUntil(bob, adaId, Presence::Online), Presence::Online);

  ASSERT_TRUE(ada.client.CreateRoom("den", RoomOptions{}));
  ASSERT_TRUE(Until([&] { return ada.inRoom; }));
  EXPECT_EQ(AskUntil(bob, adaId, Presence::InRoom), Presence::InRoom);

  ASSERT_TRUE(ada.client.SendLoadLevel("lv01"));
  EXPECT_EQ(AskUntil(bob, adaId, Presence::InMatch), Presence::InMatch);

  ASSERT_TRUE(ada.client.LeaveRoom());
  ASSERT_TRUE(Until([&] { return !ada.inRoom; }));
  EXPECT_EQ(AskUntil(bob, adaId, Presence::Online), Presence::Online);

  ada.client.Disconnect();
  EXPECT_EQ(AskUntil(bob, adaId, Presence::Offline), Presence::Offline);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PresenceTest,
                         ::testing::Values(Layout{"OneWorker", 1, false}, Layout{"TwoWorkers", 2, false},
                                           Layout{"TwoRedisNodes", 2, true}),
                         LayoutName);

}  // namespace
}  // namespace ef::net::test
