/*
 * Checks who may send which networked call, at two separate barriers. Raw peers first show that
 * the server relays a call or refuses it with a code, depending on whether the method is known and
 * whether its rule asks for the host or the owner of the view. Full devices then show that a
 * receiver applies the same rules itself, even to a call handed straight to its scene. Because
 * messages arrive in order, a permitted call sent after a refused one proves that the refused one
 * was dropped.
 */
#include "game/online/room_protocol.hpp"
#include "net/proto/call_rules.hpp"
#include "tests/net/objects_fixture.hpp"

namespace ef::net::test {
namespace {

// Every call carries the same single bool, so the cases differ only in method, view and sender.
// The sender field stays unset.
wire::ClientMessage CallMessage(const std::string& method, uint32_t viewId) {
  wire::ClientMessage m;
  m.mutable_call()->set_method(method);
  m.mutable_call()->set_view_id(viewId);
  m.mutable_call()->set_target(wire::TARGET_OTHERS);
  m.mutable_call()->add_arguments()->set_bool_value(true);
  return m;
}

// Starts at an index so that callers can leave out what the peer received before; has_call() adds
// 0 or 1.
size_t CallsIn(const RawPeer* peer, size_t from) {
  size_t calls = 0;
  for (size_t i = from; i < peer->messages.size(); ++i) calls += peer->messages[i].has_call();
  return calls;
}

TEST_F(NetTest, EachCallComesOnlyFromTheSenderItsRuleAllows) {
  RawPeer* host = RawInRoom(1, "Ada", "Rules");
  RawPeer* guest = RawInRoom(2, "Bob", "Rules");
  // Each actor has its own block of view ids, and a character takes the first after the block's
  // base: with blocks of n views, actor 2 gets 2n + 1. The plain view 1 in the cases is the scene
  // object.
  const uint32_t hostHero = ActorOf(host) * wire::kViewsPerActor + 1;
  const uint32_t guestHero = ActorOf(guest) * wire::kViewsPerActor + 1;
  // Host and owner are separate rights: the host may not turn the guest's character, just as the
  // guest may not turn the host's. The permitted cases at the end repeat some refused methods with
  // the right sender, which shows that the sender decided and not the method.
  struct Case {
    const char* what;
    RawPeer* from;
    std::string method;
    uint32_t view;
    wire::ErrorCode refused;  // ERROR_NONE: relayed
  } cases[] = {
      {"an engine operation on the host's scene object", guest, "SetKinematic", 1, wire::UNKNOWN_CALL},
      {"an engine operation on the host's character", guest, "Die", hostHero, wire::UNKNOWN_CALL},
      {"the host's restart", guest, "RestartLevelNetwork", 1, wire::NOT_HOST},
      {"the host's diamonds", guest, "InstantiateKimCuong", 1, wire::NOT_HOST},
      {"the host's element choice", guest, "PunCharacterChosen", 1, wire::NOT_HOST},
      {"the host's character turning", guest, "flip", hostHero, wire::NOT_OWNER},
      {"an owner's call on a scene object", guest, "ShowNickname", 1, wire::NOT_OWNER},
      {"the guest's character turned by the host", host, "flip", guestHero, wire::NOT_OWNER},
      {"chat", guest, "MessageNetwork", 1, wire::ERROR_NONE},
      {"a door", guest, "DoorIce", 1, wire::ERROR_NONE},
      {"the guest's own character", guest, "flip", guestHero, wire::ERROR_NONE},
      {"the host's restart by the host", host, "RestartLevelNetwork", 1, wire::ERROR_NONE},
      {"the host's character by the host", host, "ShowNickname", hostHero, wire::ERROR_NONE},
  };
  for (const Case& c : cases) {
    RawPeer* to = c.from == host ? guest : host;
    // Both inboxes keep growing from case to case, so only what arrives after these marks counts.
    const size_t fromSeen = c.from->messages.size(), toSeen = to->messages.size();
    c.from->Send(CallMessage(c.method, c.view));
    if (c.refused == wire::ERROR_NONE) {
      ASSERT_TRUE(Until([&] { return CallsIn(to, toSeen) == 1; })) << c.what;
      EXPECT_EQ(to->messages.back().call().method(), c.method) << c.what;
      // The message was sent without a sender, so the server must have filled in the real one.
      EXPECT_EQ(to->messages.back().call().sender(), ActorOf(c.from)) << c.what;
      continue;
    }
    ASSERT_TRUE(Until([&] { return c.from->messages.size() > fromSeen; })) << c.what;
    ASSERT_TRUE(c.from->messages.back().has_operation_failed()) << c.what;
    EXPECT_EQ(c.from->messages.back().operation_failed().code(), c.refused) << c.what;
    // A call the sender may make, after it on the same ordered channel: the only one that arrives.
    // (A door, not chat: chat has its own small budget per player.)
    c.from->Send(CallMessage("DoorFire", 1));
    // Had the refused call been relayed, it would arrive first: the count would then be two, or
    // the last method would not be DoorFire.
    ASSERT_TRUE(Until([&] { return CallsIn(to, toSeen) >= 1; })) << c.what;
    EXPECT_EQ(CallsIn(to, toSeen), 1u) << c.what;
    EXPECT_EQ(to->messages.back().call().method(), "DoorFire") << c.what;
  }
}

TEST_F(ObjectsTest, ADeviceRunsOnlyCallsOfItsTableFromTheSenderTheirRuleAllows) {
  Device* ada = AddDevice(1, "Ada", "a");
  Device* bob = AddDevice(2, "Bob", "a");
  JoinMatch(ada);
  JoinMatch(bob);
  // Bob's device goes round its own checks; the server refuses the calls all the same.
  for (const char* method : {"Die", "RestartLevelNetwork"}) {
    wire::Call call;
    call.set_method(method);
    call.set_view_id(1);
    call.set_target(wire::TARGET_OTHERS);
    // True means only that the call was sent; the refusal comes later, from the server.
    EXPECT_TRUE(bob->Client().SendCall(call)) << method;
  }
  bob->Run([&] {
    // A call the guest may make, sent last as the marker: once Ada has heard it, the two before it
    // can no longer be on their way.
    Send(*bob->Find("Controller")->GetComponent<NetworkIdentity>(), calls::DestroyNetwork, 3, "x");
  });
  ASSERT_TRUE(Settle([&] { return !Heard(ada, "Controller").empty(); }));
  // Comparing the whole list makes any extra call fail the test. An entry joins the method and its
  // arguments with colons.
  EXPECT_EQ(Heard(ada, "Controller"), std::vector<std::string>{"DestroyNetwork:3:x"})
      << "the refused calls, sent before, never arrive";
  for (const char* code : {"UNKNOWN_CALL", "NOT_HOST"})
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                            [&](const std::string& l) { return l.find(code) != std::string::npos; }))
        << "bob hears why: " << code;

  // What a server that relayed everything would hand Ada's device: dropped there too.
  struct Case {
    const char* what;
    std::string method;
    const char* logged;
  } forged[] = {
      {"a component's own operation", "Die", "it is not a call of the room protocol"},
      {"the host's call from the guest", "RestartLevelNetwork", "it comes from the host only"},
  };
  for (const Case& c : forged) {
    // Cleared for each case, so a line logged earlier cannot satisfy the search.
    logLines.clear();
    ada->Run([&] {
      wire::Call call;
      call.set_method(c.method);
      call.set_view_id(1);
      // No server fills in the sender on this path, so it is set by hand to the guest.
      call.set_sender(bob->Actor());
      // Handing the call straight to the scene skips the server, which leaves the device's own
      // table as the only check.
      ada->Scene().OnCall(call);
    });
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) {
      return l.find(c.logged) != std::string::npos;
    })) << c.what;
  }
  // Gives a call that slipped through time to show up before the list is compared again.
  Frames(10);
  EXPECT_EQ(Heard(ada, "Controller"), std::vector<std::string>{"DestroyNetwork:3:x"});
}

}  // namespace
}  // namespace ef::net::test
