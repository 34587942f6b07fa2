// Whole online sessions: the real room server and headless game processes that
// reach it only through the menus' online screens, as players do.
#include <signal.h>

#include <regex>

#include "tests/game/online/online_match.hpp"

namespace ef::test {
namespace {

// Generous, only to stop a hang: each session takes a few seconds.
constexpr double kSessionSeconds = 90;

const std::string kList = "OnlineScreen/PanelSearchRoom/List/Content/";
const std::string kPassword = "OnlineScreen/PanelPassword/Panel/";

nlohmann::json Room(const GamePlayer& player) {
  return player.State()["network"].value("room", nlohmann::json());
}

std::vector<std::string> Nicknames(const nlohmann::json& room) {
  std::vector<std::string> names;
  for (const auto& p : room["players"]) names.push_back(p["nickname"]);
  std::sort(names.begin(), names.end());
  return names;
}

// The room a player's log says it is in with `players` players.
std::string RoomInLog(const GamePlayer& player, int players) {
  std::smatch m;
  const std::string log = player.Log();
  const std::regex line("online: in room \"([^\"]*)\" with " + std::to_string(players) + " player");
  return std::regex_search(log, m, line) ? m[1].str() : "";
}

TEST_F(OnlineMatchTest, EndToEndPasswordRoomIsLockedRefusesAWrongPasswordAndTakesTheRightOne) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  alice.Start(ConnectAs("Alice") +
              "click OnlineScreen/PanelOptions/Create\n"
              "click OnlineScreen/PanelCreateRoom/Panel/RoomName\n"
              "type Secret\n"
              "wait 2\n"
              "click OnlineScreen/PanelCreateRoom/Panel/Private\n"
              "click OnlineScreen/PanelCreateRoom/Panel/PasswordRow/Password\n"
              "type hunter2\n"
              "wait 2\n"
              "click OnlineScreen/PanelCreateRoom/Panel/CreateButton\n"
              "until active OnlineScreen/PanelRoom 30\n"
              "until active OnlineScreen/PanelRoom/Panel/Partner 60\n"
              // The host stays until the guest has looked at the room: a host that
              // leaves first leaves the guest alone in it.
              "wait 3s\n");
  bob.Start(ConnectAs("Bob") +
            "click OnlineScreen/PanelOptions/Find\n"
            "until active " +
            kList +
            "Secret 30\n"
            "until active " +
            kList +
            "Secret/Lock 5\n"
            "click " +
            kList +
            "Secret\n"
            "until active OnlineScreen/PanelPassword 5\n"
            "click " +
            kPassword +
            "EnterPassword\n"
            "type hunter3\n"
            "wait 2\n"
            "click " +
            kPassword +
            "Join\n"
            "until active OnlineScreen/PanelLobby/Panel/IncorrectPassword 30\n"
            "until active OnlineScreen/PanelSearchRoom 5\n"
            "click " +
            kList +
            "Secret\n"
            "click " +
            kPassword +
            "EnterPassword\n"
            "type hunter2\n"
            "wait 2\n"
            "click " +
            kPassword +
            "Join\n"
            "until active OnlineScreen/PanelRoom/Panel/Partner 30\n"
            "wait 1s\n");
  EXPECT_EQ(alice.Finish(kSessionSeconds), 0) << alice.Log();
  EXPECT_EQ(bob.Finish(kSessionSeconds), 0) << bob.Log();
  EXPECT_EQ(alice.ScriptErrors(), "[]") << alice.Log();
  EXPECT_EQ(bob.ScriptErrors(), "[]") << bob.Log();
  // The server lists the room as "Secret/" and keeps the password to itself.
  EXPECT_EQ(Room(alice).value("name", ""), "Secret/");
  EXPECT_EQ(Room(bob).value("name", ""), "Secret/");
  EXPECT_EQ(Nicknames(Room(bob)), (std::vector<std::string>{"Alice", "Bob"}));
  EXPECT_EQ(bob.State()["game"]["IsMultiplayer.Status"], true);
  EXPECT_TRUE(server.WaitForLog("event=wrong-password", 5)) << server.Log();
  EXPECT_EQ(bob.Log().find("hunter2"), std::string::npos) << "the password is never logged";
  const std::string id = bob.State()["settings"].value("UserID", "");
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{64}"))) << id;
}

TEST_F(OnlineMatchTest, EndToEndRandomMatchingPutsTwoInOneRoomAndNeverJoinsAFullOne) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  GamePlayer& carol = AddPlayer("carol");
  const std::string stayInRoom =
      "click OnlineScreen/PanelOptions/QuickMatch\n"
      "until active OnlineScreen/PanelRoom/Panel/Partner 60\n"
      "until active OnlineScreen/PanelConnect 60\n";
  alice.Start(ConnectAs("Alice") + stayInRoom);
  // Alice's room is in the list before Bob looks for one.
  ASSERT_TRUE(alice.WaitForLog("with 1 player(s)", 30)) << alice.Log();
  bob.Start(ConnectAs("Bob") + stayInRoom);
  ASSERT_TRUE(bob.WaitForLog("with 2 player(s)", 30)) << bob.Log();
  const std::string room = RoomInLog(bob, 2);
  EXPECT_EQ(room, RoomInLog(alice, 1));
  EXPECT_TRUE(std::regex_match(room, std::regex("Alice\\[[1-8][0-9][0-9]\\]"))) << room;

  // A third player sees the full room, is told so, and random matching makes it a room of its own.
  carol.Start(ConnectAs("Carol") +
              "click OnlineScreen/PanelOptions/Find\n"
              "until active " +
              kList + room +
              " 30\n"
              "click " +
              kList + room +
              "\n"
              "until active CanvasWaitToLeave 5\n"
              "click OnlineScreen/PanelSearchRoom/Back\n"
              "click OnlineScreen/PanelOptions/QuickMatch\n"
              "until active OnlineScreen/PanelRoom 30\n"
              "wait 0.5s\n");
  EXPECT_EQ(carol.Finish(kSessionSeconds), 0) << carol.Log();
  EXPECT_EQ(carol.ScriptErrors(), "[]") << carol.Log();
  EXPECT_NE(carol.Log().find("This room is full."), std::string::npos) << carol.Log();
  EXPECT_NE(Room(carol).value("name", ""), room);
  EXPECT_EQ(Room(carol)["players"].size(), 1u);

  // The server goes away without a word: both players are back on the connect panel, told why.
  ::kill(server.Pid(), SIGKILL);
  server.Wait(5);
  EXPECT_EQ(alice.Finish(kSessionSeconds), 0) << alice.Log();
  EXPECT_EQ(bob.Finish(kSessionSeconds), 0) << bob.Log();
  for (GamePlayer* player : {&alice, &bob}) {
    EXPECT_EQ(player->ScriptErrors(), "[]") << player->Log();
    EXPECT_EQ(player->Field("OnlineScreen/PanelConnect/Panel/Status", "Text", "text"),
              "The connection to the server was lost.")
        << player->Log();
    EXPECT_EQ(player->State()["game"]["IsMultiplayer.Status"], false);
  }
}

}  // namespace
}  // namespace ef::test
