/*
 * Checks what the server lets one member store in a room's cache and which names it accepts for
 * templates, objects and levels. Raw peers send messages built by hand, and the answers are read
 * from each peer's list of received messages. Going over the cache share brings an error while the
 * peer stays connected; a name that could become a path ends the connection. The last test checks
 * the name predicates directly, without a server.
 */
#include "net/proto/catalogue_name.hpp"
#include "tests/net/net_fixture.hpp"

namespace ef::net::test {
namespace {

// A room cache of 8 entries: 2 for each member of a 4-place room.
class SmallCacheTest : public NetTest {
 protected:
  // The limits are changed before the base SetUp runs, so that what it builds from config sees
  // them.
  void SetUp() override {
    config.limits.maxCachedCallsPerRoom = 8;
    config.limits.chatBurst = 100;  // the chat calls below test the cache, not the chat budget
    NetTest::SetUp();
  }
};

// The first mutable_call() selects the call as the message's payload, and the later ones return
// the same object. The buffered flag is what makes the call count against the room cache.
wire::ClientMessage Buffered(const std::string& method) {
  wire::ClientMessage m;
  m.mutable_call()->set_method(method);
  m.mutable_call()->set_view_id(1);
  m.mutable_call()->set_buffered(true);
  m.mutable_call()->add_arguments()->set_string_value("hi");
  return m;
}

// The view id lies in the actor's own block: actor 2 with slot 1 gives 2 * kViewsPerActor + 1.
// Passing another member's actor number would build an id outside the sender's block.
wire::ClientMessage Instantiation(int actor, uint32_t slot, const std::string& templateName,
                                  const std::string& objectName = "") {
  wire::ClientMessage m;
  m.mutable_instantiate()->set_view_id(actor * wire::kViewsPerActor + slot);
  m.mutable_instantiate()->set_view_count(1);
  m.mutable_instantiate()->set_template_name(templateName);
  m.mutable_instantiate()->set_object_name(objectName);
  return m;
}

// Scans everything received so far, so the count is cumulative and the codes keep their order of
// arrival.
std::vector<wire::ErrorCode> FailuresOf(const RawPeer* peer) {
  std::vector<wire::ErrorCode> codes;
  for (const auto& m : peer->messages)
    if (m.has_operation_failed()) codes.push_back(m.operation_failed().code());
  return codes;
}

TEST_F(SmallCacheTest, OneMemberCannotFillTheRoomCacheForTheOthers) {
  RawPeer* host = RawInRoom(1, "Ada", "Den");
  RawPeer* guest = RawInRoom(2, "Bob", "Den");
  // Nine entries are offered with the object below: the first two calls fill the guest's share,
  // and the other six calls and the object make seven failures.
  for (int i = 0; i < 8; ++i) guest->Send(Buffered("SendMessageNetwork"));
  guest->Send(Instantiation(ActorOf(guest), 1, "Net/Diamond"));
  ASSERT_TRUE(Until([&] { return FailuresOf(guest).size() == 7; }));
  EXPECT_EQ(FailuresOf(guest), std::vector<wire::ErrorCode>(7, wire::CACHE_FULL))
      << "six calls and the object over its share of two";

  // The host's own share is still there for its buffered call and its object.
  host->Send(Buffered("MessageNetwork"));
  host->Send(Instantiation(ActorOf(host), 1, "Net/Diamond"));
  RawPeer* late = RawInRoom(3, "Cat", "Den");
  // Four messages are due: the guest's two stored calls, then the host's call and its object.
  ASSERT_TRUE(Until([&] {
    return std::count_if(late->messages.begin(), late->messages.end(),
                         [](const auto& m) { return m.has_call() || m.has_instantiate(); }) == 4;
  }));
  EXPECT_TRUE(FailuresOf(host).empty());
  std::vector<std::string> replayed;
  for (const auto& m : late->messages)
    if (m.has_call() || m.has_instantiate())
      replayed.push_back(m.has_call() ? m.call().method() : m.instantiate().template_name());
  // Comparing the whole list shows that calls and objects are replayed in one sequence, as they
  // were stored, and not sorted by kind or by member.
  EXPECT_EQ(replayed, (std::vector<std::string>{"SendMessageNetwork", "SendMessageNetwork", "MessageNetwork",
                                                "Net/Diamond"}));
}

TEST_F(NetTest, NamesThatWouldBecomePathsAreRefusedAndCloseTheSender) {
  // The message is made by a function because the sender's actor number is known only after it has
  // joined.
  struct Case {
    const char* what;
    std::function<wire::ClientMessage(int actor)> message;
  } cases[] = {
      {"a template that climbs out", [](int a) { return Instantiation(a, 1, "../../x"); }},
      {"a template with a climbing part", [](int a) { return Instantiation(a, 1, "Net/../../x"); }},
      {"an absolute template", [](int a) { return Instantiation(a, 1, "/etc/passwd"); }},
      {"a template with a backslash", [](int a) { return Instantiation(a, 1, "Net\\Diamond"); }},
      {"an object name with a path", [](int a) { return Instantiation(a, 1, "Net/Diamond", "a/b"); }},
      {"a level that climbs out",
       [](int) {
         wire::ClientMessage m;
         m.mutable_load_level()->set_name("../../x");
         return m;
       }},
  };
  int user = 10;
  for (const Case& c : cases) {
    // The sender is the host of its own room, so only the name is wrong.
    const std::string room = "Room" + std::to_string(user);
    RawPeer* sender = RawInRoom(user, "Mallory", room);
    RawPeer* other = RawInRoom(user + 1, "Victim", room);
    // Each case ends with its sender disconnected, so the next takes two new users and a new room:
    // 10 and 11 in Room10, then 12 and 13 in Room12.
    user += 2;
    sender->Send(c.message(ActorOf(sender)));
    ASSERT_TRUE(Until([&] { return sender->disconnected; })) << c.what;
    // The reason must be the last message received, sent ahead of the disconnect.
    ASSERT_TRUE(sender->messages.back().has_closing()) << c.what;
    EXPECT_EQ(sender->messages.back().closing().code(), wire::MALFORMED_MESSAGE) << c.what;
    for (const auto& m : other->messages) EXPECT_FALSE(m.has_instantiate() || m.has_level_loaded()) << c.what;
  }
}

TEST(CatalogueName, OnlyLettersDigitsUnderscoresAndDashesWithSlashesBetweenTemplateParts) {
  // The two columns differ only for names with a slash between valid parts, such as "Net/Diamond":
  // fine for a template, refused for a level.
  struct Case {
    const char* name;
    bool level;
    bool templ;
  } cases[] = {
      {"lv01", true, true},
      {"EasyModelv30", true, true},
      {"Hard-01_b", true, true},
      {"Net/Diamond", false, true},
      {"UI/CanvasWaitToLeave", false, true},
      {"", false, false},
      {"..", false, false},
      {"../../x", false, false},
      {"Net/../x", false, false},
      {"/Net", false, false},
      {"Net/", false, false},
      {"Net//Diamond", false, false},
      {"a.json", false, false},
      {"Net\\Diamond", false, false},
      {"Room one", false, false},
      {"lv\n01", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wire::IsCatalogueName(c.name), c.level) << c.name;
    EXPECT_EQ(wire::IsTemplateName(c.name), c.templ) << c.name;
  }
  // The length limit is inclusive: exactly kMaxCatalogueNameBytes letters pass, and one more
  // fails.
  EXPECT_TRUE(wire::IsCatalogueName(std::string(wire::kMaxCatalogueNameBytes, 'a')));
  EXPECT_FALSE(wire::IsCatalogueName(std::string(wire::kMaxCatalogueNameBytes + 1, 'a')));
}

}  // namespace
}  // namespace ef::net::test
