/*
 * Checks that the table of room calls is consistent in itself, with the handlers components
 * register and with the sender rules shared with the server. A small component with one
 * deliberately wrong signature is registered and compared with the table call by call. The other
 * tests walk the whole table, so a newly added call is covered without a change here.
 */
#include "game/online/room_protocol.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/registration.hpp"

namespace ef::net {
namespace {

// Handlers as a game component would register them, one of them with a wrong signature.
class ProtocolHandler : public Component {
 public:
  // The bodies are empty because only the parameter types are compared. PunCheck takes two strings
  // where the call carries three.
  void DestroyNetwork(int, std::string) {}
  void DoorFire(bool) {}
  void PunCheck(std::string, std::string) {}
  void flip() {}
};

}  // namespace
}  // namespace ef::net

using ef::net::ProtocolHandler;
// Stands outside the namespace because the describing function it defines is called below from the
// global scope.
EF_COMPONENT(ProtocolHandler) {
  t.Op("DestroyNetwork", &ProtocolHandler::DestroyNetwork)
      .Op("DoorFire", &ProtocolHandler::DoorFire)
      .Op("PunCheck", &ProtocolHandler::PunCheck)
      .Op("flip", &ProtocolHandler::flip);
}

namespace ef::net {
namespace {

TEST(RoomProtocol, HandlersAreCheckedAgainstTheTable) {
  ::DescribeProtocolHandler(TypeRegistry::Get());
  const TypeInfo* type = TypeRegistry::Get().Find("ProtocolHandler");
  ASSERT_NE(type, nullptr);
  // Names are case-sensitive: "Flip" isn't in the table at all, while "Win" is a known call that
  // this component doesn't handle, so the reasons differ.
  struct Case {
    const char* call;
    bool fits;
    const char* why;
  } cases[] = {
      {"DestroyNetwork", true, ""},
      {"DoorFire", true, ""},
      {"flip", true, ""},
      {"PunCheck", false,
       "ProtocolHandler.PunCheck takes (string, string), the call carries (string, string, string)"},
      {"Win", false, "ProtocolHandler has no operation Win"},
      {"Flip", false, "\"Flip\" is not a call of the room protocol"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, and it must stay empty when the handler fits.
    std::string why;
    EXPECT_EQ(HandlesRoomCall(*type, c.call, &why), c.fits) << c.call;
    EXPECT_EQ(why, c.why) << c.call;
  }
}

TEST(RoomProtocol, EachObjectAnswersACallNameOnceAndSharedNamesAgree) {
  std::set<std::pair<std::string_view, std::string_view>> bound;
  for (const CallEntry& entry : RoomCalls()) {
    // The key is the name together with the object, so one name may serve several objects but not
    // the same object twice.
    EXPECT_TRUE(bound.emplace(entry.name, entry.boundTo).second)
        << entry.name << " twice on " << entry.boundTo;
    // A lookup by name yields a single entry, so every entry sharing that name must agree with it
    // on parameters, target and buffering.
    const CallEntry* first = FindRoomCall(entry.name);
    EXPECT_EQ(first->params, entry.params) << entry.name;
    EXPECT_EQ(first->target, entry.target) << entry.name;
    EXPECT_EQ(first->buffered, entry.buffered) << entry.name;
  }
}

TEST(RoomProtocol, TheGamesCallsAndTheSharedSenderRulesNameTheSameCalls) {
  std::set<std::string_view> ruled;
  for (const wire::CallRule& rule : wire::kCallRules) {
    EXPECT_TRUE(ruled.insert(rule.name).second) << rule.name << " ruled twice";
    const CallEntry* entry = FindRoomCall(rule.name);
    ASSERT_NE(entry, nullptr) << rule.name << " has a rule but is no call of the game";
    EXPECT_EQ(entry->sender, rule.sender) << rule.name;
  }
  // The loop above finds rules without a call; this one finds calls without a rule.
  for (const CallEntry& entry : RoomCalls()) EXPECT_TRUE(ruled.count(entry.name)) << entry.name;
  // The rules the game's authority rests on.
  struct Case {
    std::string_view call;
    wire::CallSender sender;
  } cases[] = {
      {calls::PunCharacterChosen.name, wire::CallSender::Host},
      {calls::InstantiateKimCuong.name, wire::CallSender::Host},
      {calls::RestartLevelNetwork.name, wire::CallSender::Host},
      {calls::flip.name, wire::CallSender::Owner},
      {calls::SendMessageNetwork.name, wire::CallSender::AnyMember},
  };
  // The comparison above would still pass if the table and the rules changed together, so these
  // senders are pinned by value.
  for (const Case& c : cases) EXPECT_EQ(wire::FindCallRule(c.call)->sender, c.sender) << c.call;
}

}  // namespace
}  // namespace ef::net
