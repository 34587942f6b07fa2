#include "net/client/room_protocol.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/registration.hpp"

namespace ef::net {
namespace {

// Handlers as a game component would register them, one of them with a wrong signature.
class ProtocolHandler : public Component {
 public:
  void DestroyNetwork(int, std::string) {}
  void DoorFire(bool) {}
  void PunCheck(std::string, std::string) {}
  void flip() {}
};

}  // namespace
}  // namespace ef::net

using ef::net::ProtocolHandler;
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
    std::string why;
    EXPECT_EQ(HandlesRoomCall(*type, c.call, &why), c.fits) << c.call;
    EXPECT_EQ(why, c.why) << c.call;
  }
}

TEST(RoomProtocol, EachObjectAnswersACallNameOnceAndSharedNamesAgree) {
  std::set<std::pair<std::string_view, std::string_view>> bound;
  for (const CallEntry& entry : RoomCalls()) {
    EXPECT_TRUE(bound.emplace(entry.name, entry.boundTo).second)
        << entry.name << " twice on " << entry.boundTo;
    const CallEntry* first = FindRoomCall(entry.name);
    EXPECT_EQ(first->params, entry.params) << entry.name;
    EXPECT_EQ(first->target, entry.target) << entry.name;
    EXPECT_EQ(first->buffered, entry.buffered) << entry.name;
  }
}

}  // namespace
}  // namespace ef::net
