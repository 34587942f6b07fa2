// Whole online matches: the real room server and two headless game processes that
// meet in a room, choose their heroes and a level, and play it, one hero each.
#include <chrono>
#include <functional>
#include <regex>
#include <thread>

#include "net/client/net_client.hpp"
#include "net/client/wire_values.hpp"
#include "net/proto/sign_in.hpp"
#include "tests/game/online/loss_delay_proxy.hpp"
#include "tests/game/online/online_match.hpp"
#include "tests/support/loopback_client.hpp"

namespace ef::test {
namespace {

// Generous, only to stop a hang: a match takes well under a minute.
constexpr double kMatchSeconds = 150;

const std::string kRoom = "OnlineScreen/PanelRoom/Panel/";
// The flat test level and the one after it; each hero walks its own way.
const std::string kLevel = FlatLevels::kFirst, kNextLevel = FlatLevels::kSecond;

// The host makes the room by quick match, takes its element, picks the level and is ready.
std::string HostScript(const std::string& nickname, const std::string& element, int option) {
  return ConnectAs(nickname) +
         "click OnlineScreen/PanelOptions/QuickMatch\n"
         "until active " +
         kRoom + "Partner 60\n" + "click " + kRoom + "Element/" + element + "\n" + "select " + kRoom +
         "Levels/List " + std::to_string(option) + "\n" + "click " + kRoom + "Ready\n";
}

// The guest joins the host's room by quick match and is ready.
std::string GuestScript(const std::string& nickname) {
  return ConnectAs(nickname) +
         "click OnlineScreen/PanelOptions/QuickMatch\n"
         "until active " +
         kRoom + "Partner 60\n" + "wait 1s\n" + "click " + kRoom + "Ready\n";
}

// Ice's part: once fire is there, walk through the blue diamond into the far door.
const std::string kIceWins =
    "until partner-near 4.5 30\n"
    "walk 17.5\n"
    "until won 60\n";
// Fire's part: once ice stands in its door, walk through the red diamond into the
// fire door; the level is won there.
const std::string kFireWins =
    "until partner-near 17.5 60\n"
    "hold Right\n"
    "until won 60\n"
    "release Right\n";

// The host's last line: it stays until the guest has dumped what it sees, since a
// player who leaves takes its hero and its diamonds from the other device.
const std::string kHostStaysOn = "wait 4s\n";

std::string RoomInLog(const GamePlayer& player) {
  std::smatch m;
  const std::string log = player.Log();
  static const std::regex line("online: in room \"([^\"]*)\" with 1 player");
  return std::regex_search(log, m, line) ? m[1].str() : "";
}

// The host may choose the flat level; both play on the assets that hold it.
void StartHostThenGuest(GamePlayer& host, const std::string& hostScript, GamePlayer& guest,
                        const std::string& guestScript) {
  host.Start(hostScript, FlatLevels::HostArgs());
  // The host's room is listed before the guest looks for one.
  ASSERT_TRUE(host.WaitForLog("with 1 player(s)", 60)) << host.Log();
  guest.Start(guestScript, FlatLevels::GuestArgs());
}

// The active flag of the object at `path` at the end, null when there is none.
nlohmann::json ActiveAt(const GamePlayer& player, const std::string& path) {
  for (const auto& o : player.State().value("objects", nlohmann::json::array()))
    if (o["path"] == path) return o["active"];
  return nullptr;
}

void ExpectScriptDone(GamePlayer& player) {
  EXPECT_EQ(player.Finish(kMatchSeconds), 0) << player.Log();
  EXPECT_EQ(player.ScriptErrors(), "[]") << player.Name() << "\n" << player.Log();
}

TEST_F(OnlineMatchTest, EndToEndARoomToAWonLevelAndOnToTheNextWithOneHeroOnEachDevice) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  StartHostThenGuest(alice,
                     HostScript("Alice", "Water", FlatLevels::kFirstOption) + "until scene " + kLevel +
                         " 30\n" + kIceWins +
                         "until active CanvasNextLevelNetwork/Panel/PlayerMaster/Next 30\n" +
                         "click CanvasNextLevelNetwork/Panel/PlayerMaster/Next\n" + "until scene " +
                         kNextLevel + " 30\n" + "until partner-near 4.5 30\n" + kHostStaysOn,
                     bob,
                     GuestScript("Bob") + "until scene " + kLevel + " 30\n" + kFireWins +
                         "until active CanvasNextLevelNetwork/Panel/PlayerNoMaster/Ready 30\n" +
                         "click CanvasNextLevelNetwork/Panel/PlayerNoMaster/Ready\n" + "until scene " +
                         kNextLevel + " 30\n" + "until partner-near 6.5 30\nwait 1s\n");
  ExpectScriptDone(alice);
  ExpectScriptDone(bob);
  for (GamePlayer* player : {&alice, &bob}) {
    // Both won the level (its progress is saved on each device) and went on together.
    EXPECT_EQ(player->State()["scene"], kNextLevel) << player->Name();
    EXPECT_EQ(player->State()["settings"].value("saveScenceEasy", 0), 50) << player->Name();
    // The scene's own heroes stay hidden; each device plays one networked hero.
    EXPECT_EQ(ActiveAt(*player, "Fire"), false) << player->Name();
    EXPECT_EQ(ActiveAt(*player, "Ice"), false) << player->Name();
  }
  // Each plays its own networked hero; the script saw the partner's arrive.
  EXPECT_TRUE(alice.HasNamed("PlayerIceNetwork"));
  EXPECT_TRUE(bob.HasNamed("PlayerFireNetwork"));
  EXPECT_EQ(alice.State()["game"]["IsMultiplayer.character"], "Water");
  EXPECT_EQ(bob.State()["game"]["IsMultiplayer.character"], "Fire");
  EXPECT_EQ(alice.Field("MatchManager", "NetworkPlayerManager", "playerID"), "Ice");
  EXPECT_EQ(bob.Field("MatchManager", "NetworkPlayerManager", "playerID"), "Fire");
  EXPECT_EQ(alice.State()["game"]["InputManager.fire"], false);
  EXPECT_EQ(bob.State()["game"]["InputManager.fire"], true);
}

// One room server worker, so that no redirect takes the players around the proxy.
class BadNetworkMatchTest : public OnlineMatchTest {
 protected:
  void SetUp() override { StartServer({"--workers", "1"}); }
};

// What a device holds of the diamonds and the doors at the end of the won level: a
// level is won on a device only when both doors stood open there at once, and each
// device told its own door.
nlohmann::json DiamondsAndDoors(const GamePlayer& player) {
  nlohmann::json out;
  for (const char* field : {"kcBl", "kcRe", "kcWh", "blueOK", "redOK", "whiteOK"})
    out[field] = player.Field("CanvasController/Counter", "KCtext", field);
  out["won"] = player.Field("CanvasController", "InputManager", "isCalWin");
  out["toldItsDoor"] = player.Field("MatchManager", "NetworkPlayerManager", "doorOpen");
  out["networkedDiamondsLeft"] =
      player.HasNamed("DiamondBlueNetwork") || player.HasNamed("DiamondRedNetwork");
  return out;
}

TEST_F(BadNetworkMatchTest, EndToEndTheSameWonMatchThroughTenPercentLossAndDelayAgreesOnDiamondsAndDoors) {
  LossAndDelayProxy proxy({.serverPort = port, .lossRate = 0.10, .delayMs = 100, .jitterMs = 30});
  ASSERT_EQ(proxy.error, "");
  GamePlayer& alice = AddPlayerAt("alice", proxy.Port());
  GamePlayer& bob = AddPlayerAt("bob", proxy.Port());
  StartHostThenGuest(alice,
                     HostScript("Alice", "Water", FlatLevels::kFirstOption) + "until scene " + kLevel +
                         " 60\n" + kIceWins + kHostStaysOn,
                     bob, GuestScript("Bob") + "until scene " + kLevel + " 60\n" + kFireWins + "wait 1s\n");
  ExpectScriptDone(alice);
  ExpectScriptDone(bob);
  EXPECT_GT(proxy.Dropped(), 0u) << "the proxy lost nothing";
  const nlohmann::json seenByAlice = DiamondsAndDoors(alice), seenByBob = DiamondsAndDoors(bob);
  EXPECT_EQ(seenByAlice, seenByBob);
  // Both diamonds were taken and both doors stood open.
  EXPECT_EQ(seenByAlice["kcBl"], 0);
  EXPECT_EQ(seenByAlice["kcRe"], 0);
  EXPECT_EQ(seenByAlice["won"], true);
  EXPECT_EQ(seenByAlice["networkedDiamondsLeft"], false);
  // The guest looked last while the host was still there: both doors open.
  EXPECT_EQ(bob.State()["game"]["OpenDoor.openFire"], true);
  EXPECT_EQ(bob.State()["game"]["openDoorIce.openIce"], true);
}

// The room screen's and the level's networked scene objects.
constexpr int kRoomScreenView = 1, kMatchManagerView = 1;

TEST_F(OnlineMatchTest, EndToEndForgedCallsFromTheNonHostAreRefusedByTheServerOrTheHostsDevice) {
  GamePlayer& alice = AddPlayer("alice");
  alice.Start(
      HostScript("Alice", "Water", FlatLevels::kFirstOption) + "until scene " + kLevel + " 30\nwait 8s\n",
      FlatLevels::HostArgs());
  ASSERT_TRUE(alice.WaitForLog("with 1 player(s)", 60)) << alice.Log();
  RawRoomClient mallory(port, "Mallory");
  ASSERT_TRUE(mallory.Join(RoomInLog(alice))) << server.Log();
  ASSERT_TRUE(mallory.Until([&] { return alice.Log().find("with 2 player(s)") != std::string::npos; }));

  // In the room: the host's element choice and the host's readiness are the host's.
  ASSERT_TRUE(mallory.Call(kRoomScreenView, "PunCharacterChosen", {Value(std::string("Fire"))}));
  ASSERT_TRUE(mallory.Call(kRoomScreenView, "IsReadyMasterNetwork", {Value(true)}));
  // Its own readiness is the partner's to give: the host starts the level.
  ASSERT_TRUE(mallory.Call(kRoomScreenView, "IsReadyAnotherPlayerNetwork", {Value(true)}));
  ASSERT_TRUE(mallory.Until([&] { return alice.Log().find("character: Water") != std::string::npos; }))
      << alice.Log();
  // In the level: the host's restart and diamonds; doors and a win it has not earned.
  for (const char* hostOnly : {"RestartLevelNetwork", "InstantiateKimCuong", "MasterInstantiated"})
    ASSERT_TRUE(mallory.Call(kMatchManagerView, hostOnly, {}));
  ASSERT_TRUE(mallory.Call(kMatchManagerView, "DoorFire", {Value(true)}));
  ASSERT_TRUE(mallory.Call(kMatchManagerView, "DoorIce", {Value(true)}));
  ASSERT_TRUE(mallory.Call(kMatchManagerView, "Win", {Value(true)}));
  mallory.Until([&] { return alice.Log().find("\"DoorIce\" dropped") != std::string::npos; }, 20);

  ExpectScriptDone(alice);
  EXPECT_EQ(alice.State()["scene"], kLevel);
  EXPECT_EQ(alice.State()["game"]["IsMultiplayer.character"], "Water");
  EXPECT_EQ(alice.Field("CanvasController", "InputManager", "isCalWin"), false);
  EXPECT_EQ(alice.State()["game"]["OpenDoor.openFire"], false);
  EXPECT_EQ(alice.State()["game"]["openDoorIce.openIce"], false);
  EXPECT_EQ(alice.State()["settings"].value("saveScenceEasy", 0), FlatLevels::kFirstOption + 1);
  const std::string log = alice.Log();
  EXPECT_NE(log.find("\"DoorFire\" dropped"), std::string::npos) << log;
  EXPECT_NE(log.find("\"DoorIce\" dropped"), std::string::npos) << log;
  EXPECT_EQ(log.find("Reiniciandoo!"), std::string::npos) << "the level restarted";
  const std::string serverLog = server.Log();
  for (const char* refused :
       {"PunCharacterChosen", "IsReadyMasterNetwork", "RestartLevelNetwork", "InstantiateKimCuong"})
    EXPECT_NE(serverLog.find(std::string("reason=\"") + refused + " to view"), std::string::npos)
        << refused << " was not refused\n"
        << serverLog;
}

// Fire walks back into the pool of water behind it.
const std::string kFireWalksIntoWater = "hold Left\n";

TEST_F(OnlineMatchTest, EndToEndDeathsAreRevivedUntilTheLivesRunOutThenBothWatchAndVoteToRestart) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  // While the partner is dead this player is held in the partner-paused panel; the
  // revive lets it go and brings fire back at its spawn. The third death is the game
  // over, on both devices.
  const std::string heldTwice =
      "until active FriendAds 40\nuntil gone FriendAds 40\nuntil active FriendAds 40\nuntil gone FriendAds "
      "40\n";
  const std::string dieAndWatch = kFireWalksIntoWater +
                                  "until active DieNetwork 20\n"
                                  "release Left\n"
                                  "click DieNetwork/Panel/Watch\n"
                                  "until gone DieNetwork 20\n"
                                  "until landed\n"
                                  "wait 1s\n";
  StartHostThenGuest(alice,
                     HostScript("Alice", "Water", FlatLevels::kFirstOption) + "until scene " + kLevel +
                         " 30\n" + "until partner-near 4.5 30\n" + heldTwice +
                         "until active GameOverNetwok 60\n"
                         "click GameOverNetwok/Panel/MasterPlayer/Watch\n"
                         // The restart is the host's once the partner has watched too.
                         "until gone GameOverNetwok/Panel/Waiting 40\n"
                         "click GameOverNetwok/Panel/MasterPlayer/Restart\n"
                         "until active RestartLevelNetwork 30\n"
                         "click RestartLevelNetwork/Panel/You\n"
                         "until active RestartLevelNetwork/Panel/Restart 30\n"
                         "click RestartLevelNetwork/Panel/Restart\n"
                         "until gone RestartLevelNetwork 30\n"
                         "until partner-near 4.5 30\n" +
                         kHostStaysOn,
                     bob,
                     GuestScript("Bob") + "until scene " + kLevel + " 30\n" + "until partner-near 6.5 30\n" +
                         dieAndWatch + dieAndWatch + kFireWalksIntoWater +
                         "until active GameOverNetwok 20\n"
                         "release Left\n"
                         "click GameOverNetwok/Panel/OtherPlayer/Watch\n"
                         "until active RestartLevelNetwork 60\n"
                         "click RestartLevelNetwork/Panel/You\n"
                         "until gone RestartLevelNetwork 30\n"
                         "until partner-near 6.5 30\n"
                         "wait 1s\n");
  ExpectScriptDone(alice);
  ExpectScriptDone(bob);
  const std::string bobLog = bob.Log();
  size_t revives = 0;
  for (size_t at = bobLog.find("Video Completed"); at != std::string::npos;
       at = bobLog.find("Video Completed", at + 1))
    ++revives;
  EXPECT_EQ(revives, 2u) << bobLog;
  EXPECT_NE(bobLog.find("Life total 1"), std::string::npos) << bobLog;
  // Both devices restarted the level; the watched video gave the dead player its
  // lives back, and the host's restart cost the host one.
  for (GamePlayer* player : {&alice, &bob}) {
    EXPECT_NE(player->Log().find("Reiniciandoo!"), std::string::npos) << player->Name();
    EXPECT_EQ(player->State()["scene"], kLevel) << player->Name();
    EXPECT_FALSE(player->HasNamed("GameOverNetwok")) << player->Name();
    EXPECT_FALSE(player->HasNamed("FriendAds")) << player->Name();
  }
  EXPECT_EQ(bob.State()["game"]["IsMultiplayer.life"], 3);
  EXPECT_EQ(alice.State()["game"]["IsMultiplayer.life"], 2);
  const nlohmann::json fireAt = bob.PositionOfNamed("PlayerFireNetwork");
  ASSERT_TRUE(fireAt.is_array()) << bob.Log();
  EXPECT_NEAR(fireAt[0].get<double>(), 4.5, 0.2);
}

TEST_F(OnlineMatchTest, EndToEndThePartnerLeavesMidLevelAndALateJoinerTakesItsPlace) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  GamePlayer& carol = AddPlayer("carol");
  // Alice waits for a new partner, whose arrival removes the partner-left panel, and
  // who arrives as the fire hero at fire's spawn.
  StartHostThenGuest(alice,
                     HostScript("Alice", "Water", FlatLevels::kFirstOption) + "until scene " + kLevel +
                         " 30\n" +
                         "until partner-near 4.5 30\n"
                         "until active FriendDisconnected 30\n"
                         "until gone FriendDisconnected 90\n"
                         "until partner-near 4.5 30\n"
                         // Long enough for the joiner to look around before the host goes.
                         "wait 5s\n",
                     bob,
                     GuestScript("Bob") + "until scene " + kLevel + " 30\n" +
                         "until partner-near 6.5 30\n"
                         "click CanvasController/ButtonPause\n"
                         "click CanvasController/PopPause/Panel/Home\n"
                         "until scene lv0 30\n"
                         "wait 1s\n");
  ExpectScriptDone(bob);
  // The room shows in the lobby again once the partner-left panel is up.
  ASSERT_TRUE(alice.WaitForLog("OnPlayerLeftRoom", 30)) << alice.Log();
  const std::string room = RoomInLog(alice);
  ASSERT_FALSE(room.empty()) << alice.Log();
  const std::string entry = "OnlineScreen/PanelSearchRoom/List/Content/" + room;
  carol.Start(ConnectAs("Carol") + "click OnlineScreen/PanelOptions/Find\n" + "until active " + entry +
                  " 60\n" + "click " + entry + "\n" + "until scene " + kLevel + " 30\n" +
                  "until partner-near 6.5 30\n" + "wait 1s\n",
              FlatLevels::GuestArgs());
  ExpectScriptDone(carol);
  ExpectScriptDone(alice);
  EXPECT_EQ(bob.State()["scene"], "lv0");
  EXPECT_EQ(bob.State()["game"]["IsMultiplayer.Status"], false);
  EXPECT_NE(alice.Log().find("<BOT SAYS> player abandoned the match!"), std::string::npos);
  // The joiner plays the element left free, and sees the host's diamonds, not its own.
  EXPECT_EQ(carol.Field("MatchManager", "NetworkPlayerManager", "playerID"), "Fire");
  EXPECT_TRUE(carol.HasNamed("DiamondRedNetwork")) << carol.Log();
  EXPECT_EQ(carol.Field("CanvasController/Counter", "KCtext", "kcRe"), 1);
  EXPECT_EQ(carol.Field("CanvasController/Counter", "KCtext", "kcBl"), 1);
}

}  // namespace
}  // namespace ef::test
