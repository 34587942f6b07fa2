/*
 * Runs room requests end to end through clients connected to the fixture's server: creating,
 * joining, being refused, host change, presence and buffered calls. A request only starts the
 * work, so each test then waits with Until for client state or a recorded callback in `seen`
 * before it reads values. The waits are ASSERTs because the checks after them rely on that state.
 * Records in `seen` pile up over a test, so a wait has to name something that client has not
 * recorded yet, or the old value must be cleared first.
 */
#include <algorithm>

#include "tests/net/net_fixture.hpp"

namespace ef::net::test {
namespace {

// Two places, and the last flag publishes user ids. The room "Quiet" below differs only in that
// flag, and there the ids come back empty.
const RoomOptions kTwo{2, true, true, true};

TEST_F(NetTest, CreateJoinRandomAndJoinOrCreate) {
  TestClient* ada = Connected(1, "Ada");
  TestClient* bob = Connected(2, "Bob");
  TestClient* cat = Connected(3, "Cat");

  // Nothing has been created yet, so these two requests have to come before Ada's. A random join
  // and a join by name fail with different callbacks and different codes.
  bob->client.JoinRandomRoom();
  ASSERT_TRUE(Until([&] { return bob->seen.Saw("JoinRandomFailed"); }));
  EXPECT_EQ(bob->seen.lastFailure, wire::NO_MATCH_FOUND);
  bob->client.JoinRoom("Nowhere");
  ASSERT_TRUE(Until([&] { return bob->seen.Saw("JoinRoomFailed"); }));
  EXPECT_EQ(bob->seen.lastFailure, wire::ROOM_NOT_FOUND);

  // The name is free, so this call creates the room and makes Ada its host. Cat's same call at the
  // end finds the room there and fails as a join, not as a create.
  ada->client.JoinOrCreateRoom("Ada[123]", kTwo);
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  EXPECT_TRUE(ada->seen.Saw("CreatedRoom"));
  EXPECT_TRUE(ada->client.IsHost());

  // One of the two places is still open here, yet CreateRoom does not turn into a join: a taken
  // name is refused.
  cat->client.CreateRoom("Ada[123]", kTwo);
  ASSERT_TRUE(Until([&] { return cat->seen.Saw("CreateRoomFailed"); }));
  EXPECT_EQ(cat->seen.lastFailure, wire::ROOM_NAME_TAKEN);

  bob->client.JoinRandomRoom();
  // Bob can be in the room before Ada's client has heard of him, and the checks below read both
  // sides, so both are awaited.
  ASSERT_TRUE(Until([&] { return bob->client.InRoom() && ada->client.PlayerCount() == 2; }));
  EXPECT_FALSE(bob->seen.Saw("CreatedRoom"));
  EXPECT_FALSE(bob->client.IsHost());
  ASSERT_EQ(bob->client.PlayerList().size(), 2u);
  EXPECT_EQ(bob->client.HostPlayer()->nickName, "Ada");
  EXPECT_EQ(bob->client.LocalPlayer()->nickName, "Bob");
  // The host hears of the newcomer with its actor number, nickname and published user id.
  ASSERT_EQ(ada->seen.entered.size(), 1u);
  EXPECT_EQ(ada->seen.entered[0].actorNumber, bob->client.LocalPlayer()->actorNumber);
  EXPECT_EQ(ada->seen.entered[0].nickName, "Bob");
  EXPECT_EQ(ada->seen.entered[0].userId, UserId(2));

  cat->client.JoinOrCreateRoom("Ada[123]", kTwo);
  ASSERT_TRUE(Until([&] { return cat->seen.Saw("JoinRoomFailed"); }));
  EXPECT_EQ(cat->seen.lastFailure, wire::ROOM_FULL);
}

TEST_F(NetTest, UserIdsAreSharedOnlyWhenTheRoomPublishesThem) {
  TestClient* ada = Connected(1, "Ada");
  ada->client.CreateRoom("Quiet", RoomOptions{2, true, true, false});
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  TestClient* bob = Connected(2, "Bob");
  bob->client.JoinRoom("Quiet");
  ASSERT_TRUE(Until([&] { return ada->seen.entered.size() == 1 && bob->client.InRoom(); }));
  // The newcomer is still announced. Only the id is blank, in the host's view of Bob and in Bob's
  // view of the host.
  EXPECT_EQ(ada->seen.entered[0].userId, "");
  EXPECT_EQ(bob->client.HostPlayer()->userId, "");
}

TEST_F(NetTest, AnExpectedUserKeepsTheSecondPlace) {
  TestClient* ada = Connected(1, "Ada");
  // The last argument keeps a place for user 2. Ada's place and the kept one make 2 of 2, so Cat
  // is told the room is full although one player is in it.
  ada->client.CreateRoom("Ada [invited friend]@" + UserId(2) + "@" + UserId(1), kTwo, {UserId(2)});
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  const std::string name = ada->client.CurrentRoom().name;

  TestClient* cat = Connected(3, "Cat");
  cat->client.JoinRoom(name);
  ASSERT_TRUE(Until([&] { return cat->seen.Saw("JoinRoomFailed"); }));
  EXPECT_EQ(cat->seen.lastFailure, wire::ROOM_FULL);
  cat->client.JoinRandomRoom();
  ASSERT_TRUE(Until([&] { return cat->seen.Saw("JoinRandomFailed"); }));

  TestClient* bob = Connected(2, "Bob");
  // Bob takes the kept place instead of needing a third, so the count ends at 2.
  bob->client.JoinRoom(name, {UserId(2)});
  ASSERT_TRUE(Until([&] { return bob->client.InRoom(); }));
  EXPECT_EQ(bob->client.PlayerCount(), 2);
}

TEST_F(NetTest, APasswordRoomAdmitsOnlyTheExactPasswordAndNeverShowsIt) {
  const std::string password = "s3cretWord";
  // A raw peer keeps the bytes of what it receives. It asks for the lobby before the room is
  // created, so that news of the room is among them.
  RawPeer* watcher = RawConnected(9, "Watcher");
  wire::ClientMessage lobby;
  lobby.mutable_join_lobby();
  watcher->Send(lobby);

  TestClient* ada = Connected(1, "Ada");
  // The text after the slash is the password, and the slash stays in the public name:
  // "Den/s3cretWord" is shown as "Den/" and marked as locked.
  ada->client.CreateRoom("Den/" + password, kTwo);
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  EXPECT_EQ(ada->client.CurrentRoom().name, "Den/");
  EXPECT_TRUE(ada->client.CurrentRoom().isLocked);

  TestClient* bob = Connected(2, "Bob", true);
  ASSERT_EQ(bob->seen.roomLists.front().size(), 1u);
  EXPECT_EQ(bob->seen.roomLists.front()[0].name, "Den/");
  EXPECT_TRUE(bob->seen.roomLists.front()[0].isLocked);

  // Near misses: the second would pass a check that compares only the password's length of text,
  // and the third sends "Den/", exactly the name the lobby shows.
  struct Case {
    const char* name;
    std::string typed;
  } wrong[] = {{"a wrong password", "guess"},
               {"the password with more typed after it", password + "x"},
               {"nothing typed", ""}};
  for (const Case& c : wrong) {
    // Without this reset the second case would end its wait at once on the WRONG_PASSWORD left by
    // the first.
    bob->seen.lastFailure = wire::ERROR_NONE;
    bob->client.JoinRoom("Den/" + c.typed);
    ASSERT_TRUE(Until([&] { return bob->seen.lastFailure != wire::ERROR_NONE; })) << c.name;
    EXPECT_EQ(bob->seen.lastFailure, wire::WRONG_PASSWORD) << c.name;
  }
  // Without the slash this is another name, so it fails as an unknown room and not as a wrong
  // password.
  bob->client.JoinRoom("Den");
  ASSERT_TRUE(Until([&] { return bob->seen.lastFailure == wire::ROOM_NOT_FOUND; }));

  // The watcher joins with the right password too, so it sees every kind of
  // message a member and a lobby member get.
  wire::ClientMessage join;
  join.mutable_join_room()->set_name("Den/" + password);
  watcher->Send(join);
  ASSERT_TRUE(Until([&] { return ada->client.PlayerCount() == 2; }));
  // The watcher holds the second place, so even the right password now gets ROOM_FULL.
  bob->client.JoinRoom("Den/" + password);
  ASSERT_TRUE(Until([&] { return bob->seen.lastFailure == wire::ROOM_FULL; }));
  // The loop below would pass without checking anything if no message had been kept. Protobuf
  // writes string fields as plain bytes, so a plain search would find the password.
  ASSERT_FALSE(watcher->received.empty());
  for (const std::string& bytes : watcher->received) EXPECT_EQ(bytes.find(password), std::string::npos);
}

TEST_F(NetTest, TheHostMovesToTheNextMemberWhenTheHostLeaves) {
  TestClient* ada = Connected(1, "Ada");
  ada->client.CreateRoom("Den", RoomOptions{3, true, true, true});
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  TestClient* bob = Connected(2, "Bob");
  TestClient* cat = Connected(3, "Cat");
  bob->client.JoinRoom("Den");
  // Cat asks only once Bob is in. That fixes the joining order, and with it who is next when Ada
  // leaves.
  ASSERT_TRUE(Until([&] { return bob->client.InRoom(); }));
  cat->client.JoinRoom("Den");
  ASSERT_TRUE(Until([&] { return ada->client.PlayerCount() == 3 && bob->client.PlayerCount() == 3; }));

  ada->client.LeaveRoom();
  ASSERT_TRUE(Until([&] { return bob->seen.Saw("HostIs:Bob") && cat->seen.Saw("HostIs:Bob"); }));
  EXPECT_TRUE(bob->client.IsHost());
  EXPECT_FALSE(cat->client.IsHost());
  ASSERT_EQ(cat->seen.left.size(), 1u);
  EXPECT_EQ(cat->seen.left[0].nickName, "Ada");
  EXPECT_EQ(cat->client.PlayerCount(), 2);

  // A non-host leaving moves nothing.
  cat->client.LeaveRoom();
  ASSERT_TRUE(Until([&] { return bob->client.PlayerCount() == 1; }));
  // The list covers the whole test, so the one entry is from Ada's leaving. A second would mean
  // that Cat's leaving had named the host again.
  EXPECT_EQ(std::count(bob->seen.events.begin(), bob->seen.events.end(), "HostIs:Bob"), 1);
}

TEST_F(NetTest, PresenceAnswersOneStatePerIdInTheOrderAsked) {
  TestClient* ada = Connected(1, "Ada");
  ada->client.CreateRoom("Den/pw", kTwo);
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  TestClient* bob = Connected(2, "Bob");
  // Three different states in one question: in a room (a locked one), never connected, and
  // connected without a room, which is the asker himself.
  bob->client.FindFriends({UserId(1), UserId(7), UserId(2)});
  ASSERT_TRUE(Until([&] { return bob->seen.Saw("Friends"); }));
  ASSERT_EQ(bob->seen.friends.size(), 3u);
  EXPECT_EQ(bob->seen.friends[0].userId, UserId(1));
  EXPECT_TRUE(bob->seen.friends[0].isOnline);
  EXPECT_EQ(bob->seen.friends[0].presence, FriendInfo::Presence::InRoom);
  EXPECT_EQ(bob->seen.friends[1].userId, UserId(7));
  EXPECT_FALSE(bob->seen.friends[1].isOnline);
  EXPECT_EQ(bob->seen.friends[1].presence, FriendInfo::Presence::Offline);
  EXPECT_EQ(bob->seen.friends[2].userId, UserId(2));
  EXPECT_TRUE(bob->seen.friends[2].isOnline);
  EXPECT_EQ(bob->seen.friends[2].presence, FriendInfo::Presence::Online);
}

TEST_F(NetTest, BufferedCallsReachALateJoinerFirstStampedWithTheRealSender) {
  TestClient* ada = Connected(1, "Ada");
  ada->client.CreateRoom("Den", kTwo);
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  auto call = [](const std::string& method, bool buffered) {
    wire::Call c;
    c.set_method(method);
    c.set_buffered(buffered);
    c.set_target(wire::TARGET_OTHERS);
    c.set_sender(99);  // a claim the server replaces
    c.add_arguments()->set_string_value("Water");
    return c;
  };
  // Both calls go out before Bob connects. He must get the buffered one on joining and never the
  // other, so the live call sent after that is his second and not his third.
  ada->client.SendCall(call("PunCharacterChosen", true));
  ada->client.SendCall(call("SendMessageNetwork", false));
  TestClient* bob = Connected(2, "Bob");
  bob->client.JoinRoom("Den");
  ASSERT_TRUE(Until([&] { return bob->client.InRoom() && !bob->seen.calls.empty(); }));
  ada->client.SendCall(call("MessageNetwork", false));
  ASSERT_TRUE(Until([&] { return bob->seen.calls.size() == 2; }));
  EXPECT_EQ(bob->seen.calls[0].method(), "PunCharacterChosen");
  EXPECT_EQ(bob->seen.calls[0].arguments(0).string_value(), "Water");
  EXPECT_EQ(bob->seen.calls[1].method(), "MessageNetwork");
  for (const auto& c : bob->seen.calls) EXPECT_EQ(c.sender(), ada->client.LocalPlayer()->actorNumber);
  EXPECT_TRUE(ada->seen.calls.empty());
}

}  // namespace
}  // namespace ef::net::test
