// Invitation rooms end to end with the real binary: listed only to the invited
// friend, with the inviter's id as the server knows it, on every layout.
#include <fmt/format.h>

#include <algorithm>

#include "tests/server/social_fixture.hpp"

namespace ef::net::test {
namespace {

bool EverListed(const Player& player, const std::string& room) {
  return std::count(player.everListed.begin(), player.everListed.end(), room) > 0;
}

bool Refused(const Player& player, ErrorCode code) {
  return std::any_of(player.failures.begin(), player.failures.end(),
                     [&](const auto& failure) { return failure.first == code; });
}

RoomOptions Invitation() {
  RoomOptions options;
  options.maxPlayers = 3;  // a free place beyond the friend's, so only the listing keeps strangers out
  options.publishUserId = true;
  options.listedToExpectedOnly = true;
  return options;
}

TEST_P(SocialTest, EndToEndAnInvitationRoomIsListedOnlyToTheInvitedFriend) {
  StartLayout();
  Player& ada = Join(Port(0), 1);  // invites
  Player& bob = Join(Port(1), 2);  // is invited
  Player& cat = Join(Port(2), 3);  // in the lobby all along, a stranger to both
  ASSERT_TRUE(bob.client.JoinLobby());
  ASSERT_TRUE(cat.client.JoinLobby());
  ASSERT_TRUE(Until([&] { return bob.client.InLobby() && cat.client.InLobby(); }));

  const std::string invite = fmt::format("Player1 [invited friend]@{}@{}", bob.userId, ada.userId);
  ASSERT_TRUE(ada.client.CreateRoom(invite, Invitation(), {bob.userId}));
  ASSERT_TRUE(Until([&] { return ada.inRoom; })) << nodes[0]->Log();
  ASSERT_TRUE(Until([&] { return bob.lobby[invite] == 1; })) << "the invited friend's lobby lists it";
  EXPECT_EQ(bob.rooms[invite].creatorUserId, ada.userId);

  // Neither a random join nor the room's name gets a stranger in.
  ASSERT_TRUE(cat.client.JoinRandomRoom());
  ASSERT_TRUE(Until([&] { return !cat.failures.empty(); }));
  EXPECT_TRUE(Refused(cat, wire::NO_MATCH_FOUND)) << cat.failures.front().second;
  Player& dan = Join(Port(3), 4);
  ASSERT_TRUE(dan.client.JoinRoom(invite));
  ASSERT_TRUE(Until([&] { return !dan.failures.empty(); }));
  EXPECT_TRUE(Refused(dan, wire::ROOM_NOT_FOUND)) << dan.failures.front().second;
  EXPECT_FALSE(dan.inRoom);

  // The friend joins by name and finds the inviter in the player list by actor.
  ASSERT_TRUE(bob.client.JoinRoom(invite, {bob.userId}));
  ASSERT_TRUE(Until([&] { return bob.inRoom && ada.client.PlayerCount() == 2; }));
  ASSERT_NE(bob.client.HostPlayer(), nullptr);
  const auto* inviter = bob.client.PlayerByActor(bob.client.HostPlayer()->actorNumber);
  ASSERT_NE(inviter, nullptr);
  EXPECT_EQ(inviter->userId, ada.userId);
  EXPECT_EQ(bob.client.CurrentRoom().creatorUserId, ada.userId);
  EXPECT_EQ(bob.client.PlayerByActor(9999), nullptr);

  // A public room, made and left after all that, reaches every lobby: the
  // stranger's and the latecomer's lists came in order and never named the invitation.
  Player& eve = Join(Port(0), 5);
  ASSERT_TRUE(dan.client.JoinLobby());
  ASSERT_TRUE(Until([&] { return dan.client.InLobby(); }));
  ASSERT_TRUE(eve.client.CreateRoom("after-the-invitation", RoomOptions{}));
  ASSERT_TRUE(Until(
      [&] { return cat.lobby["after-the-invitation"] == 1 && dan.lobby["after-the-invitation"] == 1; }));
  EXPECT_TRUE(cat.rooms["after-the-invitation"].creatorUserId.empty());
  ASSERT_TRUE(eve.client.LeaveRoom());
  ASSERT_TRUE(Until(
      [&] { return cat.lobby["after-the-invitation"] == 0 && dan.lobby["after-the-invitation"] == 0; }));
  EXPECT_FALSE(EverListed(cat, invite));
  EXPECT_FALSE(EverListed(dan, invite));
  EXPECT_FALSE(EverListed(eve, invite));
}

TEST_P(SocialTest, EndToEndAnInvitationRoomThatGoesIsTakenOffTheInviteesList) {
  StartLayout();
  Player& ada = Join(Port(0), 1);
  Player& bob = Join(Port(1), 2);
  ASSERT_TRUE(bob.client.JoinLobby());
  ASSERT_TRUE(Until([&] { return bob.client.InLobby(); }));
  const std::string invite = fmt::format("Player1 [invited friend]@{}@{}", bob.userId, ada.userId);
  ASSERT_TRUE(ada.client.CreateRoom(invite, Invitation(), {bob.userId}));
  ASSERT_TRUE(Until([&] { return bob.lobby[invite] == 1; }));
  ASSERT_TRUE(ada.client.LeaveRoom());
  EXPECT_TRUE(Until([&] { return bob.lobby[invite] == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SocialTest,
                         ::testing::Values(Layout{"OneWorker", 1, false}, Layout{"FourWorkers", 4, false},
                                           Layout{"TwoRedisNodes", 2, true}),
                         LayoutName);

TEST_F(ScaleTest, ARoomListedOnlyToItsExpectedUsersNeedsSome) {
  const auto ports = StartNode({"--workers", "1"});
  ASSERT_FALSE(ports.empty());
  Player& ada = Join(ports[0], 1);
  ASSERT_TRUE(ada.client.CreateRoom("nobody-expected", Invitation()));
  ASSERT_TRUE(Until([&] { return !ada.failures.empty(); }));
  EXPECT_EQ(ada.failures.front().first, wire::MALFORMED_MESSAGE);
  EXPECT_FALSE(ada.inRoom);
}

}  // namespace
}  // namespace ef::net::test
