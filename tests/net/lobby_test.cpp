#include "tests/net/net_fixture.hpp"

namespace ef::net::test {
namespace {

// The latest entry of each room across every list update, as the game's cache sees them.
const RoomInfo* Latest(const Recorder& seen, const std::string& name) {
  const RoomInfo* found = nullptr;
  for (const auto& list : seen.roomLists)
    for (const auto& room : list)
      if (room.name == name) found = &room;
  return found;
}

TEST_F(NetTest, TheLobbySendsTheFullListThenChanges) {
  TestClient* watcher = Connected(1, "Watcher", true);
  ASSERT_EQ(watcher->seen.roomLists.size(), 1u);
  EXPECT_TRUE(watcher->seen.roomLists.front().empty());

  TestClient* ada = Connected(2, "Ada");
  ada->client.CreateRoom("Den", RoomOptions{2, true, true, true});
  ASSERT_TRUE(Until([&] { return Latest(watcher->seen, "Den") != nullptr; }));
  EXPECT_EQ(Latest(watcher->seen, "Den")->playerCount, 1);

  TestClient* bob = Connected(3, "Bob");
  bob->client.JoinRoom("Den");
  ASSERT_TRUE(Until([&] { return Latest(watcher->seen, "Den")->playerCount == 2; }));

  // A newcomer to the lobby gets the rooms as they are now, in one full list.
  TestClient* late = Connected(4, "Late", true);
  ASSERT_EQ(late->seen.roomLists.front().size(), 1u);
  EXPECT_EQ(late->seen.roomLists.front()[0].playerCount, 2);
  EXPECT_EQ(late->seen.roomLists.front()[0].maxPlayers, 2);

  // Hidden during a level: listed with 0 players, and absent from a new full list.
  ada->client.SetRoomVisible(false);
  ASSERT_TRUE(Until([&] { return Latest(watcher->seen, "Den")->playerCount == 0; }));
  TestClient* later = Connected(5, "Later", true);
  EXPECT_TRUE(later->seen.roomLists.front().empty());
  ada->client.SetRoomVisible(true);
  ASSERT_TRUE(
      Until([&] { return Latest(later->seen, "Den") && Latest(later->seen, "Den")->playerCount == 2; }));

  // The room closes when its last member leaves: listed with 0 players.
  ada->client.LeaveRoom();
  bob->client.LeaveRoom(true);
  ASSERT_TRUE(Until([&] { return Latest(watcher->seen, "Den")->playerCount == 0; }));
  EXPECT_TRUE(Latest(watcher->seen, "Den")->RemovedFromList());
  // Leaving returns to the master server, from where the game joins the lobby again.
  EXPECT_TRUE(Until([&] { return ada->client.State() == ClientState::ConnectedToMaster; }));
  const auto& events = ada->seen.events;
  auto left = std::find(events.begin(), events.end(), "LeftRoom");
  ASSERT_NE(left, events.end());
  EXPECT_EQ(*(left + 1), "ConnectedToMaster");
}

TEST_F(NetTest, OnlyTheHostSetsVisibilityAndHiddenRoomsAreNotMatched) {
  TestClient* ada = Connected(1, "Ada");
  ada->client.CreateRoom("Den", RoomOptions{3, true, true, true});
  ASSERT_TRUE(Until([&] { return ada->client.InRoom(); }));
  TestClient* bob = Connected(2, "Bob");
  bob->client.JoinRoom("Den");
  ASSERT_TRUE(Until([&] { return bob->client.InRoom(); }));

  bob->client.SetRoomVisible(false);
  ASSERT_TRUE(Until([&] { return bob->seen.Saw("OperationFailed"); }));
  EXPECT_EQ(bob->seen.lastFailure, wire::NOT_HOST);
  EXPECT_TRUE(ada->client.CurrentRoom().isVisible);

  ada->client.SetRoomVisible(false);
  ASSERT_TRUE(Until([&] { return !bob->client.CurrentRoom().isVisible; }));
  TestClient* cat = Connected(3, "Cat");
  cat->client.JoinRandomRoom();
  ASSERT_TRUE(Until([&] { return cat->seen.Saw("JoinRandomFailed"); }));
  EXPECT_EQ(cat->seen.lastFailure, wire::NO_MATCH_FOUND);
}

}  // namespace
}  // namespace ef::net::test
