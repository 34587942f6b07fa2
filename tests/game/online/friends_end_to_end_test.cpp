// Friends between real game processes on the real room server: requests and
// their answers, presence, invitations, forged senders and a damaged friend file.
#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "game/online/friend_list_file.hpp"
#include "net/client/net_client.hpp"
#include "net/client/wire_values.hpp"
#include "tests/game/online/online_match.hpp"
#include "tests/support/loopback_client.hpp"

namespace ef::test {
namespace {

// Generous, only to stop a hang.
constexpr double kSessionSeconds = 120;
// The view number the raw client puts on its forged calls. It has to match the number the game
// uses, or the calls would not reach the code whose refusals the last request test looks for in
// the log.
constexpr int kFriendManagerView = 4;

const std::string kFriends = "OnlineScreen/Friends/";
const std::string kList = "OnlineScreen/PanelSearchRoom/List/Content/";

// A missing file gives an empty string, which Parse then refuses as not JSON, so FriendsOf reports
// it as a failure instead of taking it for an empty list.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// Parse the list is empty and the test goes on, with the player's name in the message.
std::vector<MyFriend> FriendsOf(const GamePlayer& player) {
  std::vector<MyFriend> friends;
  std::string error;
  EXPECT_TRUE(friend_file::Parse(FileText(player.FriendFile()), friends, error))
      << player.Name() << ": " << error;
  return friends;
}

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A player whose friend file already holds these friends, with an identity of its own.
void Befriend(const GamePlayer& player, const std::vector<MyFriend>& friends) {
  // Goes through the game's own writer, so the file has the form the game reads. The callers do
  // this before Start, so the list is in place when the game begins.
  EXPECT_EQ(friend_file::Write(player.FriendFile(), friends), "");
}

// Gives null when the state holds no room. Asking that null for a member with value() throws,
// which the test framework reports as a failure.
nlohmann::json Room(const GamePlayer& player) {
  return player.State()["network"].value("room", nlohmann::json());
}

// Creates a room and then waits for the partner panel, so script lines added after this fragment
// run once another player has joined.
const std::string kOpenRoomAndWait =
    "click OnlineScreen/PanelOptions/Create\n"
    "click OnlineScreen/PanelCreateRoom/Panel/CreateButton\n"
    "until active OnlineScreen/PanelRoom/Panel/Partner 60\n";

// Alice asks and Bob accepts, then Alice asks once more. Both files must then name the other
// player by the id that player's own game reports, and the second click must produce only a
// message on Alice's side.
TEST_F(OnlineMatchTest, EndToEndFriendRequestAcceptedPutsEachOnTheOthersList) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  alice.Start(ConnectAs("Alice") + kOpenRoomAndWait +
              "wait 1s\n"
              "click OnlineScreen/PanelRoom/Panel/Partner/AddFriend\n"
              "until active CanvasWaitToLeave 30\n"
              "wait 4s\n"
              // Asking again once friends says so and sends nothing.
              "click OnlineScreen/PanelRoom/Panel/Partner/AddFriend\n"
              "until active CanvasWaitToLeave 5\n"
              "wait 1s\n");
  // Bob starts only once Alice's room exists, since his script looks for it by name in the room
  // list.
  ASSERT_TRUE(alice.WaitForLog("with 1 player(s)", 30)) << alice.Log();
  // Bob stays for ten seconds after accepting, so he is still Alice's partner when she waits four
  // seconds and clicks AddFriend again.
  bob.Start(ConnectAs("Bob") + "click OnlineScreen/PanelOptions/Find\n" + "until active " + kList +
            "Alice 30\n" + "click " + kList + "Alice\n" +
            "until active OnlineScreen/PanelRoom/Panel/Partner 30\n"
            "until active " +
            kFriends + "PanelInviteToBeFriend 30\n" + "click " + kFriends +
            "PanelInviteToBeFriend/Panel/Accept\n"
            "wait 10s\n");
  EXPECT_EQ(alice.Finish(kSessionSeconds), 0) << alice.Log();
  EXPECT_EQ(bob.Finish(kSessionSeconds), 0) << bob.Log();
  EXPECT_EQ(alice.ScriptErrors(), "[]") << alice.Log();
  EXPECT_EQ(bob.ScriptErrors(), "[]") << bob.Log();
  // No identity was prepared for these two players, so their ids are taken from the state the
  // games leave behind.
  const std::string aliceId = alice.State()["settings"].value("UserID", "");
  const std::string bobId = bob.State()["settings"].value("UserID", "");
  // Checks the shape of the id first: an empty id on both sides could otherwise match in the
  // comparisons below without proving anything.
  ASSERT_TRUE(std::regex_match(aliceId, std::regex("[0-9a-f]{64}"))) << aliceId;
  ASSERT_NE(aliceId, bobId);
  EXPECT_EQ(FriendsOf(alice), (std::vector<MyFriend>{{"Bob", bobId, false}}));
  EXPECT_EQ(FriendsOf(bob), (std::vector<MyFriend>{{"Alice", aliceId, false}}));
  EXPECT_EQ(FileText(alice.FriendFile()),
            "[{\"nickname\":\"Bob\",\"userID\":\"" + bobId + "\",\"block\":false}]");
  EXPECT_EQ(bob.Field(kFriends + "PanelInviteToBeFriend/Panel/Nickname", "Text", "text"), "Alice");
  EXPECT_NE(alice.Log().find("friends: You and Bob are friends now."), std::string::npos) << alice.Log();
  EXPECT_NE(bob.Log().find("friends: You and Alice are friends now."), std::string::npos) << bob.Log();
  EXPECT_NE(alice.Log().find("friends: Friend is already on your list."), std::string::npos) << alice.Log();
  // One request in Bob's log shows that Alice's second click sent him nothing.
  EXPECT_EQ(Count(bob.Log(), "friends: Alice asks to be friends"), 1u) << bob.Log();
}

TEST_F(OnlineMatchTest, EndToEndFriendPresenceIsSeenOfflineThenOnlineThenInARoom) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  // The identities are made before either game starts, so that Alice's file can name Bob while he
  // has not yet been online.
  const std::string aliceId = alice.MakeIdentity(), bobId = bob.MakeIdentity();
  ASSERT_FALSE(aliceId.empty());
  ASSERT_FALSE(bobId.empty());
  Befriend(alice, {{"Bob", bobId, false}});
  // Alice looks at her friends again and again, as a player refreshing the panel.
  std::string looks;
  // Each round keeps the panel open for half a second, so the 80 rounds last at least 40 seconds,
  // long enough for Bob to start and move through his states.
  for (int i = 0; i < 80; ++i)
    looks +=
        "click OnlineScreen/PanelOptions/Friends\n"
        "wait 0.5s\n"
        "click " +
        kFriends + "PanelFriend/Panel/Back\n";
  alice.Start(ConnectAs("Alice") + looks);
  ASSERT_TRUE(alice.WaitForLog("friends: Bob is Offline", 40)) << alice.Log();
  // Bob starts after Alice has seen him offline, which fixes the first state. His four seconds in
  // the lobby span several of her half-second looks, so she can catch him online before he makes a
  // room. Nobody joins that room, so his script stays at its last line and keeps him there.
  bob.Start(ConnectAs("Bob") + "wait 4s\n" + kOpenRoomAndWait);
  ASSERT_TRUE(alice.WaitForLog("friends: Bob is InRoom", 60)) << alice.Log() << bob.Log();
  EXPECT_EQ(alice.Finish(kSessionSeconds), 0) << alice.Log();
  EXPECT_EQ(alice.ScriptErrors(), "[]") << alice.Log();
  const std::string log = alice.Log();
  // A text that is not found gives npos, the largest size_t. If Bob was never seen online, the
  // first comparison would still hold but npos would not be less than the position of InRoom, so
  // the second one fails.
  const size_t offline = log.find("friends: Bob is Offline"), online = log.find("friends: Bob is Online"),
               inRoom = log.find("friends: Bob is InRoom");
  EXPECT_LT(offline, online) << log;
  EXPECT_LT(online, inRoom) << log;
  EXPECT_EQ(alice.Field(kFriends + "PanelFriend/Panel/List/Content/Friend0/State", "Text", "text"),
            "In a room");
  EXPECT_EQ(alice.Field(kFriends + "PanelFriend/Panel/List/Content/Friend0/Nickname", "Text", "text"), "Bob");
}

// Bob takes Alice's invitation while Carol, a third player in the lobby, watches the room list.
// Dave's ordinary room gives Carol something to find, so that the missing invitation cannot be
// explained by a list that had not arrived.
TEST_F(OnlineMatchTest, EndToEndInvitationIsFollowedIntoTheRoomAndNoOneElseSeesIt) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  GamePlayer& carol = AddPlayer("carol");
  const std::string aliceId = alice.MakeIdentity(), bobId = bob.MakeIdentity();
  ASSERT_FALSE(aliceId.empty());
  ASSERT_FALSE(bobId.empty());
  Befriend(alice, {{"Bob", bobId, false}});
  Befriend(bob, {{"Alice", aliceId, false}});
  // Bob waits in the lobby and takes the invitation with the keyboard.
  bob.Start(ConnectAs("Bob") + "click OnlineScreen/PanelOptions/Find\n" + "until active " + kFriends +
            "PanelInvite 60\n"
            "wait 0.5s\n"
            "press Return\n"
            "until active OnlineScreen/PanelRoom/Panel/Partner 30\n"
            "wait 8s\n");
  // Bob must be in the lobby before Alice opens her friend list, as she invites him from there.
  ASSERT_TRUE(bob.WaitForLog("online: in the lobby as Bob", 30)) << bob.Log();
  // Alice stays twelve seconds after her partner appears and Bob only eight, so Bob's last state
  // still shows two players in the room.
  alice.Start(ConnectAs("Alice") + "click OnlineScreen/PanelOptions/Friends\n" + "until active " + kFriends +
              "PanelFriend/Panel/List/Content/Friend0 30\n" + "wait 0.5s\n" + "click " + kFriends +
              "PanelFriend/Panel/List/Content/Friend0/Presence\n" + "until active " + kFriends +
              "FriendInfo 5\n" + "click " + kFriends + "FriendInfo/Panel/Invite\n" +
              "until active OnlineScreen/PanelRoom/Panel/Partner 60\n"
              "wait 12s\n");
  // The invitation room has to exist before Carol looks, or its absence from her list would prove
  // nothing.
  ASSERT_TRUE(alice.WaitForLog("friends: invitation room made", 40)) << alice.Log();

  // A third player's lobby lists an open room but never the invitation.
  RawRoomClient dave(port, "Dave");
  ASSERT_TRUE(dave.client.ConnectToRegion("test"));
  ASSERT_TRUE(dave.Until([&] { return dave.client.IsConnectedAndReady(); }, 20));
  ASSERT_TRUE(dave.client.CreateRoom("Open", net::RoomOptions{2, true, true, true}));
  ASSERT_TRUE(dave.Until([&] { return dave.client.InRoom(); }, 20));
  carol.Start(ConnectAs("Carol") + "click OnlineScreen/PanelOptions/Find\n" + "until active " + kList +
              "Open 30\n"
              "wait 3s\n");
  // Dave's client only works while it is pumped, and the main thread is about to block in Finish.
  // Up to the join only EXPECT is used: an ASSERT would return early and destroy a thread that is
  // still joinable, which ends the process.
  std::thread keepDave([&] { dave.Pump(15); });
  EXPECT_EQ(carol.Finish(kSessionSeconds), 0) << carol.Log();
  EXPECT_EQ(alice.Finish(kSessionSeconds), 0) << alice.Log();
  EXPECT_EQ(bob.Finish(kSessionSeconds), 0) << bob.Log();
  keepDave.join();
  for (GamePlayer* p : {&alice, &bob, &carol}) EXPECT_EQ(p->ScriptErrors(), "[]") << p->Name() << p->Log();

  const std::string room = Room(alice).value("name", "");
  // The room name carries the title, then the id of the invited player, then the id of the maker,
  // separated by @.
  EXPECT_EQ(room, "Alice [invited friend]@" + bobId + "@" + aliceId);
  EXPECT_EQ(Room(bob).value("name", ""), room);
  EXPECT_EQ(Room(bob)["players"].size(), 2u) << bob.Log();
  EXPECT_EQ(bob.Field(kFriends + "PanelInvite/Panel/text.Friend", "Text", "text"), "Friend: Alice");
  EXPECT_EQ(Count(bob.Log(), "friends: Alice invites us to a room"), 1u)
      << "an accepted invitation is not offered again";
  EXPECT_EQ(carol.Log().find("[invited friend]"), std::string::npos) << carol.Log();
  EXPECT_EQ(carol.Log().find(aliceId), std::string::npos) << carol.Log();
  // List entries are named by the title alone, without the ids, so this looks for the part before
  // the first @.
  EXPECT_FALSE(carol.HasNamed(kList + "Alice [invited friend]"));
  // Each "ROOMS:1" is also counted as "ROOMS:", so the counts are equal only if no list had
  // another number. With three lists of which one held two rooms, the counts would be 3 and 2.
  EXPECT_EQ(Count(carol.Log(), "ROOMS:"), Count(carol.Log(), "ROOMS:1"))
      << "Carol's list held only Dave's room";
}

// Bob declines, refreshes the list and sees only a notice, then opens his friends panel and picks
// the declined entry, which brings the offer back for him to accept.
TEST_F(OnlineMatchTest, EndToEndInvitationDeclinedStaysSetAsideUntilItsEntryIsChosen) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  const std::string aliceId = alice.MakeIdentity(), bobId = bob.MakeIdentity();
  ASSERT_FALSE(aliceId.empty());
  ASSERT_FALSE(bobId.empty());
  Befriend(alice, {{"Bob", bobId, false}});
  Befriend(bob, {{"Alice", aliceId, false}});
  // The same path serves the script, which clicks the entry, and the check at the end that it has
  // gone.
  const std::string declined = kFriends + "PanelFriend/Panel/DeclinedArea/Declined/Declined0";
  bob.Start(ConnectAs("Bob") + "click OnlineScreen/PanelOptions/Find\n" + "until active " + kFriends +
            "PanelInvite 60\n" + "click " + kFriends + "PanelInvite/Panel/Decline\n" +
            // A fresh list sets the declined invitation aside again instead of offering it.
            "click OnlineScreen/PanelSearchRoom/Refresh\n" + "until active " + kFriends +
            "Notices/RoomIgnoredNotice 20\n" + "click OnlineScreen/PanelSearchRoom/Back\n" +
            "click OnlineScreen/PanelOptions/Friends\n" + "until active " + declined + " 10\n" + "click " +
            declined + "\n" + "until active " + kFriends + "PanelInvite 10\n" + "click " + kFriends +
            "PanelInvite/Panel/Accept\n" + "until active OnlineScreen/PanelRoom/Panel/Partner 30\n" +
            "wait 1s\n");
  ASSERT_TRUE(bob.WaitForLog("online: in the lobby as Bob", 30)) << bob.Log();
  // Alice's wait for a partner is longer than in the test above, because her room must stay open
  // through Bob's detour.
  alice.Start(ConnectAs("Alice") + "click OnlineScreen/PanelOptions/Friends\n" + "until active " + kFriends +
              "PanelFriend/Panel/List/Content/Friend0 30\n" + "wait 0.5s\n" + "click " + kFriends +
              "PanelFriend/Panel/List/Content/Friend0/Presence\n" + "until active " + kFriends +
              "FriendInfo 5\n" + "click " + kFriends + "FriendInfo/Panel/Invite\n" +
              "until active OnlineScreen/PanelRoom/Panel/Partner 90\n" + "wait 4s\n");
  EXPECT_EQ(bob.Finish(kSessionSeconds), 0) << bob.Log();
  EXPECT_EQ(alice.Finish(kSessionSeconds), 0) << alice.Log();
  EXPECT_EQ(bob.ScriptErrors(), "[]") << bob.Log();
  EXPECT_EQ(alice.ScriptErrors(), "[]") << alice.Log();
  // Two offers: the first when the room appeared in the list and the second when Bob chose the
  // declined entry. The refresh between them must not add a third.
  EXPECT_EQ(Count(bob.Log(), "friends: Alice invites us to a room"), 2u) << bob.Log();
  EXPECT_EQ(Room(bob).value("name", ""), "Alice [invited friend]@" + bobId + "@" + aliceId);
  EXPECT_FALSE(bob.HasNamed(declined)) << "a chosen declined entry is gone";
  EXPECT_NE(bob.Log().find("friends: the invitation \"Alice [invited friend]\" is set aside"),
            std::string::npos)
      << bob.Log();
}

// Two raw clients make invitation rooms for Bob that the game has to refuse for different reasons:
// one names a maker who did not make it, the other comes from a friend marked as blocked.
TEST_F(OnlineMatchTest, EndToEndInvitationForgedByAStrangerOrSentByABlockedFriendIsNotOffered) {
  GamePlayer& bob = AddPlayer("bob");
  const std::string bobId = bob.MakeIdentity();
  ASSERT_FALSE(bobId.empty());
  RawRoomClient mallory(port, "Mallory"), alice(port, "Alice");
  // A well-formed id with no client behind it. Zoe is on Bob's list but takes no part, so a room
  // in her name must come from someone else.
  const std::string zoeId(64, 'e');
  // The raw client already has its user id before it connects, so Alice can be put on Bob's list
  // as blocked before his game starts.
  Befriend(bob, {{"Alice", alice.client.UserId(), true}, {"Zoe", zoeId, false}});
  bob.Start(ConnectAs("Bob") + "click OnlineScreen/PanelOptions/Find\n" + "until active " + kFriends +
            "Notices/FriendBlockedNotice 40\n" + "wait 1s\n");
  ASSERT_TRUE(bob.WaitForLog("online: in the lobby as Bob", 30)) << bob.Log();

  net::RoomOptions invitation{2, true, true, true};
  // Together with the expected player given to CreateRoom, this lists the room to Bob and not to
  // the rest of the lobby.
  invitation.listedToExpectedOnly = true;
  for (RawRoomClient* raw : {&mallory, &alice}) {
    ASSERT_TRUE(raw->client.ConnectToRegion("test"));
    ASSERT_TRUE(raw->Until([&] { return raw->client.IsConnectedAndReady(); }, 20));
  }
  // Mallory names her room as if Bob's friend Zoe had made it; Alice is a friend Bob blocked.
  ASSERT_TRUE(mallory.client.CreateRoom("Zoe [invited friend]@" + bobId + "@" + zoeId, invitation, {bobId}));
  ASSERT_TRUE(mallory.Until([&] { return mallory.client.InRoom(); }, 20));
  ASSERT_TRUE(alice.client.CreateRoom("Alice [invited friend]@" + bobId + "@" + alice.client.UserId(),
                                      invitation, {bobId}));
  ASSERT_TRUE(alice.Until([&] { return alice.client.InRoom(); }, 20));
  std::atomic<bool> finished{false};
  // One thread pumps both clients in turn so that their rooms stay open while the main thread
  // waits for Bob. A round takes about 0.1 seconds, so 1200 rounds end after about 120 seconds,
  // the session limit, even if the flag were not set.
  std::thread keep([&] {
    for (int i = 0; i < 1200 && !finished; ++i) {
      mallory.Pump(0.05);
      alice.Pump(0.05);
    }
  });
  EXPECT_EQ(bob.Finish(kSessionSeconds), 0) << bob.Log();
  finished = true;
  keep.join();
  EXPECT_EQ(bob.ScriptErrors(), "[]") << bob.Log();
  EXPECT_NE(bob.Log().find("names a friend as its maker, but another player made it"), std::string::npos)
      << bob.Log();
  EXPECT_NE(bob.Log().find("friends: an invitation from the blocked friend Alice was refused"),
            std::string::npos)
      << bob.Log();
  // Neither room may have been offered, whoever it named as its maker.
  EXPECT_EQ(bob.Log().find("invites us to a room"), std::string::npos) << bob.Log();
  EXPECT_EQ(bob.Field(kFriends + "Notices/FriendBlockedNotice/Text", "Text", "text"),
            "An invitation from Alice was refused: you have blocked them.");
}

// Alice never starts here; only her id is used. Bob has sent no request, so an acceptance must
// change nothing, and a request in Alice's name must be shown and stored under the player who
// really sent it.
TEST_F(OnlineMatchTest, EndToEndFriendRequestWithAForgedSenderAndAnAcceptNobodyAskedForAreRefused) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  const std::string aliceId = alice.MakeIdentity();
  ASSERT_FALSE(aliceId.empty());
  bob.Start(ConnectAs("Bob") + kOpenRoomAndWait + "until active " + kFriends + "PanelInviteToBeFriend 30\n" +
            "wait 0.5s\n" + "click " + kFriends + "PanelInviteToBeFriend/Panel/Accept\n" + "wait 2s\n");
  // The raw client joins by room name, so Bob's room must exist first.
  ASSERT_TRUE(bob.WaitForLog("online: in room \"Bob\" with 1 player(s)", 40)) << bob.Log();

  RawRoomClient mallory(port, "Mallory");
  ASSERT_TRUE(mallory.client.ConnectToRegion("test"));
  ASSERT_TRUE(mallory.Until([&] { return mallory.client.IsConnectedAndReady(); }, 20));
  ASSERT_TRUE(mallory.client.JoinRoom("Bob"));
  ASSERT_TRUE(mallory.Until([&] { return mallory.client.InRoom(); }, 20));
  mallory.Pump(1);
  // An accept Bob never asked for, then a request in Alice's name.
  ASSERT_TRUE(mallory.Call(kFriendManagerView, "InviteToBeFriendAccepted", {}, wire::TARGET_OTHERS));
  // The arguments claim Alice's name and id, but the call travels over Mallory's connection. Bob's
  // script accepts it, and the checks below expect Mallory in the panel and in the file.
  ASSERT_TRUE(mallory.Call(kFriendManagerView, "InviteToBeFriend",
                           {Value(std::string("Alice")), Value(aliceId)}, wire::TARGET_OTHERS));
  // Keeps Mallory in the room while Bob's script accepts the request and finishes.
  std::thread keepMallory([&] { mallory.Pump(10); });
  EXPECT_EQ(bob.Finish(kSessionSeconds), 0) << bob.Log();
  keepMallory.join();
  EXPECT_EQ(bob.ScriptErrors(), "[]") << bob.Log();

  // This single entry proves both points: the unasked acceptance added nobody, and the accepted
  // request was stored with the sender's real name and id.
  EXPECT_EQ(FriendsOf(bob), (std::vector<MyFriend>{{"Mallory", mallory.client.UserId(), false}}));
  EXPECT_EQ(FileText(bob.FriendFile()).find(aliceId), std::string::npos);
  EXPECT_EQ(bob.Field(kFriends + "PanelInviteToBeFriend/Panel/Nickname", "Text", "text"), "Mallory");
  EXPECT_NE(bob.Log().find("ignored: no request of ours is pending to that player"), std::string::npos)
      << bob.Log();
  EXPECT_NE(bob.Log().find("named another player"), std::string::npos) << bob.Log();
}

// The same damage as in the file tests, seen through a whole game: the torn text must survive
// under another name, the log must give the path, and the panel must tell the player.
TEST_F(OnlineMatchTest, EndToEndFriendFileThatIsTornIsKeptAsideAndReported) {
  GamePlayer& alice = AddPlayer("alice");
  const std::string torn = R"([{"nickname":"Bob","userID":"00ab","block":fal)";
  std::filesystem::create_directories(alice.FriendFile().parent_path());
  std::ofstream(alice.FriendFile(), std::ios::binary) << torn;
  alice.Start(ConnectAs("Alice") + "click OnlineScreen/PanelOptions/Friends\n" + "until active " + kFriends +
              "PanelFriend/Panel/FileProblem 10\n"
              "wait 1s\n");
  EXPECT_EQ(alice.Finish(kSessionSeconds), 0) << alice.Log();
  EXPECT_EQ(alice.ScriptErrors(), "[]") << alice.Log();
  EXPECT_FALSE(std::filesystem::exists(alice.FriendFile()));
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(alice.FriendFile().parent_path()))
    aside.push_back(entry.path());
  // Exactly one file means that no new list was written just by opening the panel. It is an ASSERT
  // because the next lines use the first element.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].filename().string().rfind("friendlist.json.broken-", 0), 0u) << aside[0];
  EXPECT_EQ(FileText(aside[0]), torn);
  EXPECT_NE(alice.Log().find("ERROR: " + alice.FriendFile().string() + ": not JSON; kept as"),
            std::string::npos)
      << alice.Log();
  EXPECT_EQ(alice.Field(kFriends + "PanelFriend/Panel/FileProblem", "Text", "text"),
            "Your friend list could not be read; it was kept aside and a new one begins.");
}

}  // namespace
}  // namespace ef::test
