// Chat and expressions between two headless game processes on the real room
// server: the room's chat log, bubbles in a level, an expression over the sender's
// hero, forged senders, and a flood cut by the server.
#include <chrono>
#include <functional>
#include <regex>
#include <thread>

#include "net/client/net_client.hpp"
#include "net/client/wire_values.hpp"
#include "net/proto/sign_in.hpp"
#include "tests/game/online/online_match.hpp"
#include "tests/support/loopback_client.hpp"

namespace ef::test {
namespace {

constexpr double kMatchSeconds = 150;
const std::string kRoom = "OnlineScreen/PanelRoom/Panel/";
const std::string kChat = "OnlineScreen/PanelRoom/ChatLobby/";
const std::string kLog = kChat + "Window/History/Log";
const std::string kLevel = FlatLevels::kFirst;

std::string HostToRoom(const std::string& nickname) {
  return ConnectAs(nickname) + "click OnlineScreen/PanelOptions/QuickMatch\nuntil active " + kRoom +
         "Partner 60\n";
}

// The host takes ice and starts the flat level once the guest is ready.
std::string HostToLevel(const std::string& nickname) {
  return HostToRoom(nickname) + "click " + kRoom + "Element/Water\nselect " + kRoom + "Levels/List " +
         std::to_string(FlatLevels::kFirstOption) + "\nclick " + kRoom + "Ready\nuntil scene " + kLevel +
         " 30\n";
}

std::string GuestToLevel(const std::string& nickname) {
  return HostToRoom(nickname) + "wait 1s\nclick " + kRoom + "Ready\nuntil scene " + kLevel + " 30\n";
}

// Opens the room chat, types the line and sends it with the button.
std::string SayInRoom(const std::string& line) {
  return "click " + kChat + "Open\nclick " + kChat + "Window/Input\ntype " + line + "\nwait 2\nclick " +
         kChat + "Window/Send\n";
}

// In a level the keyboard opens the chat with T and sends with Return.
std::string SayInLevel(const std::string& line) {
  return "press T\nwait 2\ntype " + line + "\nwait 2\npress Return\nwait 2\n";
}

void StartBoth(GamePlayer& host, const std::string& hostScript, GamePlayer& guest,
               const std::string& guestScript) {
  host.Start(hostScript, FlatLevels::HostArgs());
  ASSERT_TRUE(host.WaitForLog("with 1 player(s)", 60)) << host.Log();
  guest.Start(guestScript, FlatLevels::GuestArgs());
}

void ExpectScriptDone(GamePlayer& player) {
  EXPECT_EQ(player.Finish(kMatchSeconds), 0) << player.Log();
  EXPECT_EQ(player.ScriptErrors(), "[]") << player.Name() << "\n" << player.Log();
}

std::string RoomInLog(const GamePlayer& player) {
  std::smatch m;
  const std::string log = player.Log();
  static const std::regex line("online: in room \"([^\"]*)\" with 1 player");
  return std::regex_search(log, m, line) ? m[1].str() : "";
}

// The texts of the bubbles of that name in the device's stack at the end.
std::vector<std::string> Bubbles(const GamePlayer& player, const std::string& name) {
  std::vector<std::string> out;
  const std::string prefix = "MessageBox/OrderingBox/" + name + "/Text";
  for (const auto& o : player.State().value("objects", nlohmann::json::array()))
    if (o.value("path", "") == prefix)
      for (const auto& c : o["components"])
        if (c["type"] == "Text") out.push_back(c.value("text", ""));
  return out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(OnlineMatchTest, EndToEndChatInTheRoomShowsEachLineWithItsSendersNicknameOnBothDevices) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  // Alice stays until Bob has left, however slow the machine: then her log is emptied.
  StartBoth(alice,
            HostToRoom("Alice") + "wait 2s\n" + SayInRoom("hello from the host") + "until gone " + kRoom +
                "Partner 60\nwait 1s\n",
            bob, HostToRoom("Bob") + "wait 4s\n" + SayInRoom("hi back") + "wait 3s\n");
  ExpectScriptDone(bob);
  ExpectScriptDone(alice);
  // Both devices logged both lines under the nickname the server knows the sender by.
  for (GamePlayer* player : {&alice, &bob}) {
    EXPECT_NE(player->Log().find("chat: [Alice] hello from the host"), std::string::npos) << player->Name();
    EXPECT_NE(player->Log().find("chat: [Bob] hi back"), std::string::npos) << player->Name();
  }
  // Bob's screen at his end shows both; Alice's was emptied when Bob left the room.
  const std::string shown = bob.FieldOfNamed(kLog, "Text", "text").get<std::string>();
  EXPECT_EQ(shown, "\n\r[Alice] says: hello from the host\n\r[Bob] says: hi back");
  EXPECT_EQ(alice.FieldOfNamed(kLog, "Text", "text"), "");
}

TEST_F(OnlineMatchTest, EndToEndChatBubblesAndAnEmojiInALevelTakeTheSendersElementAndHeroOnBothDevices) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  // Alice plays ice, Bob fire; each says a line, and Bob flashes the first expression of his wheel.
  StartBoth(
      alice,
      HostToLevel("Alice") + "until partner-near 4.5 30\nwait 1s\n" + SayInLevel("ice here") + "wait 3s\n",
      bob,
      // The chat line keeps the keys after a send; Escape ends the typing (and does not
      // pause), and only then does E open the wheel.
      GuestToLevel("Bob") + "until partner-near 6.5 30\n" + SayInLevel("fire here") +
          "press Escape\nwait 2\npress E\nwait 2\npress 1\nwait 1s\n");
  ExpectScriptDone(bob);
  ExpectScriptDone(alice);
  for (GamePlayer* player : {&alice, &bob})
    EXPECT_EQ(Bubbles(*player, "messageRed"), std::vector<std::string>{"fire here"}) << player->Name();
  EXPECT_EQ(Bubbles(bob, "messageBlue"), std::vector<std::string>{"ice here"});
  // Bob left first: Alice's own device told her so, in her own colour.
  EXPECT_EQ(Bubbles(alice, "messageBlue"),
            (std::vector<std::string>{"ice here", "<BOT SAYS> player abandoned the match!"}));
  // The expression showed on Alice's device over Bob's fire hero.
  EXPECT_NE(alice.Log().find("expressions: arrow_varlık_1 over PlayerFireNetwork"), std::string::npos)
      << alice.Log();
  EXPECT_NE(bob.Log().find("expressions: arrow_varlık_1 over PlayerFireNetwork"), std::string::npos)
      << bob.Log();
}

// Tells the view id of the emoji object a room's game makes, as it arrives.
struct EmojiViewWatcher : net::ClientListener {
  void OnInstantiate(const wire::Instantiate& made) override {
    if (made.template_name() == "UI/Emojis") emojiView = static_cast<int>(made.view_id());
  }
  int emojiView = 0;
};

constexpr int kChatLobbyView = 5, kMatchManagerView = 1;

TEST_F(OnlineMatchTest, EndToEndChatLinesAndEmojisThatNameAnotherSenderShowAsTheirRealSender) {
  GamePlayer& alice = AddPlayer("alice");
  // Alice plays ice and stays in the level: what Mallory says shows as Mallory's.
  // Lines are checked in Alice's log: a bubble is gone again after five seconds.
  alice.Start(HostToRoom("Alice") + "wait 4s\nclick " + kRoom + "Element/Water\nselect " + kRoom +
                  "Levels/List " + std::to_string(FlatLevels::kFirstOption) + "\nclick " + kRoom +
                  "Ready\nuntil scene " + kLevel + " 30\nwait 6s\n",
              FlatLevels::HostArgs());
  ASSERT_TRUE(alice.WaitForLog("with 1 player(s)", 60)) << alice.Log();
  // Not a game: a client in the room that names someone else in its calls.
  EmojiViewWatcher watcher;  // made first: the client tells it until its own end
  RawRoomClient mallory(port, "Mallory");
  mallory.client.AddListener(&watcher);
  ASSERT_TRUE(mallory.Join(RoomInLog(alice))) << server.Log();
  ASSERT_TRUE(mallory.Until([&] { return alice.Log().find("with 2 player(s)") != std::string::npos; }));
  ASSERT_TRUE(mallory.Call(kChatLobbyView, "SendMessageNetwork",
                           {Value(std::string("I am Alice")), Value(std::string("Alice"))}));
  ASSERT_TRUE(mallory.Until([&] { return alice.Log().find("chat: [") != std::string::npos; }, 20))
      << alice.Log();
  // Mallory readies up as the partner, so the host starts the level.
  ASSERT_TRUE(mallory.Call(1, "IsReadyAnotherPlayerNetwork", {Value(true)}));
  ASSERT_TRUE(mallory.Until([&] { return watcher.emojiView != 0; }, 40)) << alice.Log();
  // Mallory plays no hero: a line is the partner's, fire's, whatever colour it names;
  // an expression has no hero of Mallory's to show over, whatever tag it names.
  ASSERT_TRUE(mallory.Call(kMatchManagerView, "MessageNetwork",
                           {Value(std::string("forged")), Value(std::string("Ice"))}));
  ASSERT_TRUE(mallory.Call(watcher.emojiView, "PunSendExpression",
                           {Value(std::string("arrow_varlık_1")), Value(std::string("PlayerIce"))}));
  mallory.Until([&] { return alice.Log().find("chat: Fire says: forged") != std::string::npos; }, 20);
  ExpectScriptDone(alice);
  EXPECT_EQ(alice.State()["scene"], kLevel);
  const std::string log = alice.Log();
  EXPECT_NE(log.find("chat: [Mallory] I am Alice"), std::string::npos) << log;
  EXPECT_EQ(log.find("chat: [Alice]"), std::string::npos) << log;
  EXPECT_NE(log.find("chat: Fire says: forged"), std::string::npos) << log;
  EXPECT_EQ(log.find("chat: Ice says: forged"), std::string::npos) << log;
  EXPECT_EQ(alice.Log().find("expressions: arrow_varlık_1 over"), std::string::npos) << alice.Log();
}

TEST_F(OnlineMatchTest, EndToEndAChatFloodIsCutByTheServerAndTheSenderIsTold) {
  GamePlayer& alice = AddPlayer("alice");
  GamePlayer& bob = AddPlayer("bob");
  std::string flood = "press T\nwait 2\n";
  for (int i = 1; i <= 9; ++i) flood += "type line " + std::to_string(i) + "\nwait 1\npress Return\nwait 1\n";
  StartBoth(alice, HostToLevel("Alice") + "until partner-near 4.5 30\nwait 4s\n", bob,
            GuestToLevel("Bob") + "until partner-near 6.5 30\n" + flood + "wait 1s\n");
  ExpectScriptDone(bob);
  ExpectScriptDone(alice);
  // Bob sent all nine (his own device shows each line at once); Alice saw at most the burst.
  EXPECT_EQ(Count(bob.Log(), "chat: Fire says: line "), 9u) << bob.Log();
  const size_t shown = Bubbles(alice, "messageRed").size();
  EXPECT_GE(shown, 1u) << alice.Log();
  EXPECT_LE(shown, 5u) << "the burst is five lines";
  EXPECT_LE(Count(alice.Log(), "chat: Fire says: line "), 5u) << alice.Log();
  EXPECT_GE(Count(bob.Log(), "chat: Too many messages at once"), 1u) << bob.Log();
}

}  // namespace
}  // namespace ef::test
