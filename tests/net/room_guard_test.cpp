#include "net/server/password_guard.hpp"
#include "tests/net/net_fixture.hpp"

namespace ef::net::test {
namespace {

class RoomGuardTest : public NetTest {
 protected:
  // Asks the server where user n is; waits for the answer.
  FriendInfo Where(TestClient* asker, int n) {
    asker->seen.friends.clear();
    asker->client.FindFriends({UserId(n)});
    EXPECT_TRUE(Until([&] { return !asker->seen.friends.empty(); }));
    return asker->seen.friends.empty() ? FriendInfo{} : asker->seen.friends.front();
  }
  ErrorCode Join(TestClient* joiner, const std::string& name, const std::vector<std::string>& expected = {}) {
    joiner->seen.lastFailure = wire::ERROR_NONE;
    joiner->client.JoinRoom(name, expected);
    EXPECT_TRUE(
        Until([&] { return joiner->client.InRoom() || joiner->seen.lastFailure != wire::ERROR_NONE; }));
    return joiner->seen.lastFailure;
  }
};

TEST_F(RoomGuardTest, AHiddenRoomIsNamedAndOpenOnlyToThoseExpectedInIt) {
  TestClient* ada = Connected(1, "Ada");
  ada->client.CreateRoom("Den", RoomOptions{3, true, true, true}, {UserId(3)});
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  TestClient* bob = Connected(2, "Bob");
  TestClient* cat = Connected(3, "Cat");
  EXPECT_EQ(Where(bob, 1).presence, FriendInfo::Presence::InRoom);

  ada->client.SetRoomVisible(false);
  ASSERT_TRUE(Until([&] { return !ada->client.CurrentRoom().isVisible; }));
  const FriendInfo seenByStranger = Where(bob, 1);
  EXPECT_TRUE(seenByStranger.isOnline);
  EXPECT_EQ(seenByStranger.presence, FriendInfo::Presence::InRoom);
  EXPECT_EQ(Join(bob, "Den"), wire::ROOM_NOT_FOUND);
  bob->seen.lastFailure = wire::ERROR_NONE;
  bob->client.JoinOrCreateRoom("Den", RoomOptions{3, true, true, true});
  ASSERT_TRUE(Until([&] { return bob->seen.lastFailure != wire::ERROR_NONE; }));
  EXPECT_EQ(bob->seen.lastFailure, wire::ROOM_NAME_TAKEN);
  EXPECT_FALSE(bob->client.InRoom());

  // The invited friend finds the room and gets in.
  EXPECT_EQ(Where(cat, 1).presence, FriendInfo::Presence::InRoom);
  EXPECT_EQ(Join(cat, "Den", {UserId(3)}), wire::ERROR_NONE);
  EXPECT_TRUE(cat->client.InRoom());
}

// Whoever asks, and whatever room, the answer on the wire carries a state and no room name.
TEST_F(RoomGuardTest, PresenceOnTheWireNamesNoRoom) {
  RawPeer* ada = RawInRoom(1, "Ada", "Listed");
  RawConnected(2, "Bob");
  TestClient* cat = Connected(3, "Cat");
  cat->client.CreateRoom("Hidden", RoomOptions{3, false, true, true}, {UserId(4)});
  ASSERT_TRUE(Until([&] { return cat->client.InRoom(); }));
  RawPeer* dan = RawConnected(4, "Dan");  // expected in the hidden room
  wire::ClientMessage ask;
  for (int n : {1, 2, 3, 5}) ask.mutable_find_friends()->add_user_ids(UserId(n));
  for (RawPeer* asker : {dan, ada}) {
    const size_t before = asker->messages.size();
    asker->Send(ask);
    ASSERT_TRUE(
        Until([&] { return asker->messages.size() > before && asker->messages.back().has_friend_list(); }));
    const auto& friends = asker->messages.back().friend_list().friends();
    ASSERT_EQ(friends.size(), 4);
    const wire::PresenceState expected[] = {wire::PRESENCE_IN_ROOM, wire::PRESENCE_ONLINE,
                                            wire::PRESENCE_IN_ROOM, wire::PRESENCE_OFFLINE};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(friends[i].state(), expected[i]) << i;
      EXPECT_EQ(friends[i].online(), expected[i] != wire::PRESENCE_OFFLINE) << i;
      EXPECT_EQ(friends[i].room(), "") << i;
    }
  }
}

TEST_F(RoomGuardTest, APlaceKeptForAUserGoesWithTheMemberWhoKeptIt) {
  TestClient* ada = Connected(1, "Ada");
  ada->client.CreateRoom("Den", RoomOptions{3, true, true, true});
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  TestClient* bob = Connected(2, "Bob");
  TestClient* dan = Connected(4, "Dan");
  // Bob comes, and goes, several times, each time keeping a place for Cat.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(Join(bob, "Den", {UserId(3)}), wire::ERROR_NONE) << round;
    EXPECT_EQ(Join(dan, "Den"), wire::ROOM_FULL) << "Cat's place is kept while Bob is there";
    bob->client.LeaveRoom();
    ASSERT_TRUE(Until([&] { return !bob->client.InRoom() && ada->client.PlayerCount() == 1; }));
  }
  ASSERT_EQ(Join(dan, "Den"), wire::ERROR_NONE) << "no place is kept for Cat once Bob is gone";
  EXPECT_TRUE(Until([&] { return dan->client.InRoom(); }));
  TestClient* eve = Connected(5, "Eve");
  ASSERT_EQ(Join(eve, "Den"), wire::ERROR_NONE);
}

TEST_F(RoomGuardTest, WrongPasswordsShutAPeerAndThenItsAddressOut) {
  const std::string room = "Den/";
  TestClient* ada = Connected(1, "Ada");
  ada->client.CreateRoom(room + "4711", RoomOptions{8, true, true, true});
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));

  // One peer: three wrong guesses are typos; the fourth shuts it out, even with the right one.
  TestClient* bob = Connected(2, "Bob");
  for (const char* guess : {"0000", "0001", "0002", "0003"})
    EXPECT_EQ(Join(bob, room + guess), wire::WRONG_PASSWORD);
  EXPECT_EQ(Join(bob, room + "4711"), wire::PASSWORD_BACKOFF);
  EXPECT_FALSE(bob->client.InRoom());

  // Fresh peers of the same address, each within its own free tries: the address
  // has ten free wrong guesses (Bob's four count), and after the eleventh every peer of it waits.
  const ErrorCode wrong = wire::WRONG_PASSWORD, wait = wire::PASSWORD_BACKOFF;
  struct Case {
    int user;
    std::vector<std::string> guesses;
    std::vector<ErrorCode> answers;
  } peers[] = {
      {3, {"1000", "1001", "1002"}, {wrong, wrong, wrong}},
      {4, {"1003", "1004", "1005"}, {wrong, wrong, wrong}},
      {5, {"1006", "4711"}, {wrong, wait}},
      {6, {"4711"}, {wait}},
  };
  for (const Case& c : peers) {
    TestClient* peer = Connected(c.user, "Guess" + std::to_string(c.user));
    for (size_t i = 0; i < c.guesses.size(); ++i)
      EXPECT_EQ(Join(peer, room + c.guesses[i]), c.answers[i]) << "user " << c.user << " guess " << i;
  }
  // A room without a password is still open to them.
  TestClient* cat = Connected(8, "Cat");
  cat->client.CreateRoom("Open", RoomOptions{2, true, true, true});
  ASSERT_TRUE(Until([&] { return cat->client.InRoom(); }));
  TestClient* dan = Connected(9, "Dan");
  EXPECT_EQ(Join(dan, "Open"), wire::ERROR_NONE);
}

TEST(PasswordGuard, EachWrongPasswordPastTheFreeTriesDoublesTheWait) {
  PasswordGuard guard({.freeTries = 2, .firstSeconds = 1, .longestSeconds = 8, .forgetSeconds = 100});
  struct Step {
    double at;
    bool wrong;  // a wrong password at `at`; otherwise only a look at the wait
    double wait;
  } steps[] = {
      {0, true, 0}, {0, true, 0},  {0, true, 1},   {0.5, false, 0.5}, {1, true, 2},   {3, true, 4},
      {7, true, 8}, {15, true, 8}, {22, false, 1}, {23, false, 0},    {200, true, 0},  // quiet for longer
                                                                                       // than forgetSeconds:
                                                                                       // it starts afresh
  };
  for (const Step& s : steps) {
    const double wait = s.wrong ? guard.Failed("peer", s.at) : guard.Wait("peer", s.at);
    EXPECT_DOUBLE_EQ(wait, s.wait) << "at " << s.at;
  }
  EXPECT_EQ(guard.Failures("peer"), 1);
  EXPECT_EQ(guard.Wait("other", 0), 0) << "keys count apart";
}

}  // namespace
}  // namespace ef::net::test
