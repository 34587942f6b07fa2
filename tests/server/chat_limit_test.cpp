// The server's bounds on chat end to end with the real binary: a member's
// chat-like calls are cut after the burst and refill at their rate, an
// over-long line is refused, and the rest of the match is not held to either.
#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "net/proto/call_rules.hpp"
#include "tests/server/scale_fixture.hpp"

namespace ef::net::test {
namespace {

// One server configuration and the bounds expected from it. With "{}" the server runs on its
// defaults, so the numbers in that row have to equal them.
struct ChatBounds {
  const char* name;
  const char* configJson;
  int burst;
  size_t maxBytes;
  double perSecond;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const ChatBounds& bounds, std::ostream* out) { *out << bounds.name; }

// Starts a node with one worker and the row's configuration for each test. Pair takes new player
// numbers every time, so a test can open several rooms with players whose chat budget is
// untouched.
class ChatLimitTest : public ScaleTest, public ::testing::WithParamInterface<ChatBounds> {
 protected:
  void SetUp() override {
    // The file has to exist before the node starts, because its path goes on the command line. In
    // this class config_ serves only to write it.
    const auto file = config_.WriteConfig(GetParam().configJson);
    const auto ports = StartNode({"--workers", "1", "--config", file.string()});
    ASSERT_FALSE(ports.empty());
    port_ = ports.front();
  }
  // Two players in a room of their own: the host first.
  std::pair<Player*, Player*> Pair(const std::string& room) {
    Player& host = Join(port_, next_++);
    Player& guest = Join(port_, next_++);
    EXPECT_TRUE(host.client.CreateRoom(room, RoomOptions{}));
    // The guest can join by name only once the room is there, so the host's entry is awaited
    // first.
    EXPECT_TRUE(Until([&] { return host.inRoom; }));
    EXPECT_TRUE(guest.client.JoinRoom(room));
    EXPECT_TRUE(Until([&] { return guest.inRoom && host.client.PlayerCount() == 2; })) << nodes[0]->Log();
    return {&host, &guest};
  }
  // Everything `from` sent has reached `to` once this call arrives after it.
  bool Settle(Player& from, Player& to) {
    // `to` may still have the DoorFire of an earlier Settle as its last call, so the list must
    // also have grown. The marker has to be a call outside the chat budget, or it would be cut
    // along with a flood.
    const size_t before = to.calls.size();
    wire::Call door = Call("DoorFire", {});
    EXPECT_TRUE(from.client.SendCall(door));
    return Until([&] { return to.calls.size() > before && to.calls.back().method() == "DoorFire"; });
  }
  static wire::Call Call(const std::string& method, const std::vector<std::string>& texts) {
    wire::Call call;
    call.set_method(method);
    call.set_target(wire::TARGET_OTHERS);
    for (const auto& text : texts) call.add_arguments()->set_string_value(text);
    return call;
  }
  static size_t Count(const Player& player, const std::string& method) {
    return static_cast<size_t>(std::count_if(player.calls.begin(), player.calls.end(),
                                             [&](const wire::Call& c) { return c.method() == method; }));
  }

 private:
  tools::ServerProcess config_;
  uint16_t port_ = 0;
  int next_ = 1;
};

TEST_P(ChatLimitTest, EndToEndAChatFloodIsCutAfterTheBurstAndALinePassesAfterTheRefill) {
  const ChatBounds& bounds = GetParam();
  Player *ada = nullptr, *bob = nullptr;
  std::tie(ada, bob) = Pair("chatter");
  // With a burst of 5 this is 12 lines, 5 passed and 7 refused. With a burst of 3 it is 8 lines, 3
  // passed and 5 refused. They go out in one go, so that no token comes back in between.
  const int flood = 2 * bounds.burst + 2;
  for (int i = 0; i < flood; ++i)
    ASSERT_TRUE(bob->client.SendCall(Call("SendMessageNetwork", {fmt::format("line {}", i), "Bob"})));
  ASSERT_TRUE(Settle(*bob, *ada));
  EXPECT_EQ(Count(*ada, "SendMessageNetwork"), static_cast<size_t>(bounds.burst));
  ASSERT_TRUE(Until([&] { return bob->failures.size() == static_cast<size_t>(flood - bounds.burst); }));
  for (const auto& [code, why] : bob->failures) {
    EXPECT_EQ(code, wire::RATE_LIMITED);
    EXPECT_NE(why.find("SendMessageNetwork"), std::string::npos) << why;
  }
  EXPECT_TRUE(bob->client.IsConnectedAndReady()) << "a flood costs the lines, not the connection";
  // The refusals were logged once for the whole flood.
  ASSERT_TRUE(Until([&] { return nodes[0]->Log().find("event=chat-flood") != std::string::npos; }));
  // The copy is taken after the first entry has shown up, and the search resumes one character
  // past each hit to count them all.
  const std::string log = nodes[0]->Log();
  size_t logged = 0;
  for (size_t at = log.find("event=chat-flood"); at != std::string::npos;
       at = log.find("event=chat-flood", at + 1))
    ++logged;
  EXPECT_EQ(logged, 1u) << log;

  // The partner's budget is its own.
  ASSERT_TRUE(ada->client.SendCall(Call("SendMessageNetwork", {"hello", "Ada"})));
  EXPECT_TRUE(Until([&] { return Count(*bob, "SendMessageNetwork") == 1; }));
  // Once a token has come back, one more line passes.
  Until([] { return false; }, 1.2 / bounds.perSecond);
  // The pause was 1.2 times the time of one token: 1.2 seconds at 1 per second, 0.48 at 2.5.
  ASSERT_TRUE(bob->client.SendCall(Call("SendMessageNetwork", {"after a pause", "Bob"})));
  ASSERT_TRUE(Settle(*bob, *ada));
  EXPECT_EQ(Count(*ada, "SendMessageNetwork"), static_cast<size_t>(bounds.burst) + 1);
  // The last call is the DoorFire sent by Settle, so the line is the one before it.
  EXPECT_EQ(ada->calls[ada->calls.size() - 2].arguments(0).string_value(), "after a pause");
}

TEST_P(ChatLimitTest, EndToEndEveryChatLikeCallSharesTheBurst) {
  const int burst = GetParam().burst;
  // The methods come from the rule table, so a chat call added there is tested too. Each gets its
  // own room and players, and so a full budget.
  for (const wire::CallRule& rule : wire::kCallRules) {
    if (!wire::IsChat(rule)) continue;
    const std::string method(rule.name);
    Player *host = nullptr, *guest = nullptr;
    std::tie(host, guest) = Pair("room-" + method);
    // Counting up to and including burst sends one call too many, which is the single refusal
    // expected below.
    for (int i = 0; i <= burst; ++i) ASSERT_TRUE(guest->client.SendCall(Call(method, {"x", "y"})));
    ASSERT_TRUE(Settle(*guest, *host)) << method;
    EXPECT_EQ(Count(*host, method), static_cast<size_t>(burst)) << method;
    ASSERT_TRUE(Until([&] { return guest->failures.size() == 1; })) << method;
    EXPECT_EQ(guest->failures.front().first, wire::RATE_LIMITED) << method;
  }
}

TEST_P(ChatLimitTest, EndToEndALineLongerThanTheLimitIsRefused) {
  const size_t max = GetParam().maxBytes;
  // The limit is on the sum of the strings. For 560 the cases are 280 + 280, 280 + 281 and 280 +
  // 279 + 2, so both refused ones are at 561. Three lines also fit the smaller burst of 3, so none
  // is refused for its rate.
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    bool passes;
  } cases[] = {
      // One string alone is also held to maxStringBytes: two strings fill the limit.
      {"two strings at the limit", {std::string(max / 2, 'a'), std::string(max - max / 2, 'n')}, true},
      {"the limit over two strings and one byte more",
       {std::string(max / 2, 'b'), std::string(max - max / 2 + 1, 'c')},
       false},
      {"one byte over in the colour",
       {std::string(max / 2, 'd'), std::string(max - max / 2 - 1, 'n'), "FI"},
       false},
  };
  Player *ada = nullptr, *bob = nullptr;
  std::tie(ada, bob) = Pair("long-lines");
  for (const Case& c : cases) {
    // Calls and failures pile up over the cases, so each case is measured from the counts before
    // it.
    const size_t relayed = Count(*ada, "MessageNetwork"), refused = bob->failures.size();
    ASSERT_TRUE(bob->client.SendCall(Call("MessageNetwork", c.texts))) << c.name;
    ASSERT_TRUE(Settle(*bob, *ada)) << c.name;
    EXPECT_EQ(Count(*ada, "MessageNetwork"), relayed + (c.passes ? 1 : 0)) << c.name;
    if (c.passes) continue;
    ASSERT_TRUE(Until([&] { return bob->failures.size() == refused + 1; })) << c.name;
    EXPECT_EQ(bob->failures.back().first, wire::MALFORMED_MESSAGE) << c.name;
    EXPECT_NE(bob->failures.back().second.find(std::to_string(max)), std::string::npos)
        << bob->failures.back().second;
  }
  EXPECT_TRUE(bob->client.IsConnectedAndReady());
}

TEST_P(ChatLimitTest, EndToEndTheCallsOfTheMatchAreNotHeldToTheChatBudget) {
  const int burst = GetParam().burst;
  Player *ada = nullptr, *bob = nullptr;
  std::tie(ada, bob) = Pair("match");
  // These calls break both chat bounds: three times the burst, and 281 + 280 = 561 bytes against
  // 560, or 21 + 20 = 41 against 40.
  for (const char* method : {"DoorIce", "IsReadyNetwork", "PauseAnotherPlayer"}) {
    for (int i = 0; i < 3 * burst; ++i)
      ASSERT_TRUE(bob->client.SendCall(Call(method, {std::string(GetParam().maxBytes / 2 + 1, 'y'),
                                                     std::string(GetParam().maxBytes / 2, 'z')})));
    ASSERT_TRUE(Settle(*bob, *ada)) << method;
    EXPECT_EQ(Count(*ada, method), static_cast<size_t>(3 * burst)) << method;
  }
  // Nor did they take any of the chat budget.
  for (int i = 0; i < burst; ++i)
    ASSERT_TRUE(bob->client.SendCall(Call("PunSendExpression", {"smile", "Fire"})));
  ASSERT_TRUE(Settle(*bob, *ada));
  // A whole burst still has to pass, which it would not if the calls above had emptied the budget.
  EXPECT_EQ(Count(*ada, "PunSendExpression"), static_cast<size_t>(burst));
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(bob->failures.empty()) << bob->failures.front().second;
}

// Each test runs once per row, and the row's name ends the test name, so it must be letters and
// digits. The second row repeats the numbers of its JSON, and the two have to be changed together.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ChatLimitTest,
    ::testing::Values(ChatBounds{"Defaults", "{}", 5, 560, 1.0},
                      ChatBounds{"FromTheConfigFile",
                                 R"({"limits": {"chatBurst": 3, "chatPerSecond": 2.5, "chatMaxBytes": 40}})",
                                 3, 40, 2.5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ef::net::test
