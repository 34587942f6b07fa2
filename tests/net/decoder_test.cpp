/*
 * Runs a table of encoded client messages through DecodeClientMessage and checks whether each is
 * accepted under the default ServerLimits. Some cases are bytes that don't parse or are too long;
 * most parse well and break a rule that protobuf itself doesn't enforce, such as a length, a
 * count, a finite number or the shape of a name. No server or socket takes part.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "net/server/message_decoder.hpp"

namespace ef::net {
namespace {

TEST(MessageDecoder, RefusesWhatBreaksTheSchemaOrTheLimits) {
  ServerLimits limits;
  // fill sets fields on an empty message and encode returns its wire bytes, so a case names just
  // the fields that matter to it.
  auto encode = [](auto fill) {
    wire::ClientMessage m;
    fill(m);
    return m.SerializeAsString();
  };
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"a ping", encode([](auto& m) { m.mutable_ping()->set_client_time_us(5); }), true},
      {"a room join", encode([](auto& m) { m.mutable_join_room()->set_name("Den/pw"); }), true},
      {"no kind at all", "", false},
      {"not protobuf", std::string("\xff\xff\xff\xff\xff\xff", 6), false},
      {"over the size limit", std::string(limits.maxMessageBytes + 1, '\0'), false},
      {"a nickname over its limit", encode([&](auto& m) {
         // Built from the limit plus one, so the case stays just over it when the default changes.
         m.mutable_authenticate()->set_nickname(std::string(limits.maxNicknameBytes + 1, 'n'));
       }),
       false},
      {"a sign-in public key over 32 bytes",
       encode([](auto& m) { m.mutable_authenticate()->set_public_key(std::string(33, 'k')); }), false},
      {"a sign-in signature over 64 bytes",
       encode([](auto& m) { m.mutable_authenticate()->set_signature(std::string(65, 's')); }), false},
      {"a room name over its limit", encode([&](auto& m) {
         m.mutable_create_room()->set_name(std::string(limits.maxRoomNameBytes + 1, 'r'));
       }),
       false},
      {"too many presence ids", encode([&](auto& m) {
         // With <= the loop runs once more than maxPresenceIds, one id too many.
         for (size_t i = 0; i <= limits.maxPresenceIds; ++i) m.mutable_find_friends()->add_user_ids("x");
       }),
       false},
      {"512 presence ids", encode([&](auto& m) {
         // With < it stops at exactly maxPresenceIds, which must pass. Together with the case
         // above this fixes the limit as inclusive.
         for (size_t i = 0; i < limits.maxPresenceIds; ++i) m.mutable_find_friends()->add_user_ids("x");
       }),
       true},
      {"a call without method", encode([](auto& m) { m.mutable_call(); }), false},
      {"a call argument without value", encode([](auto& m) {
         // The method is set so that the argument, added with no value in it, is the one reason to
         // refuse.
         m.mutable_call()->set_method("Win");
         m.mutable_call()->add_arguments();
       }),
       false},
      {"a movement that is not a number", encode([](auto& m) { m.mutable_movement()->set_x(std::nanf("")); }),
       false},
      {"a gravity scale that is not a number",
       encode([](auto& m) { m.mutable_movement()->set_gravity_scale(std::nanf("")); }), false},
      {"an instantiation", encode([](auto& m) { m.mutable_instantiate()->set_template_name("Players/Ice"); }),
       true},
      {"an instantiation without template", encode([](auto& m) { m.mutable_instantiate()->set_x(1); }),
       false},
      {"an instantiation at infinity", encode([](auto& m) {
         // The template name is a good one, which leaves the infinite y as the fault. Protobuf
         // carries infinity and NaN in a float unchanged, so the decoder has to look for them.
         m.mutable_instantiate()->set_template_name("Players/Ice");
         m.mutable_instantiate()->set_y(std::numeric_limits<float>::infinity());
       }),
       false},
      {"a destroy of too many objects", encode([&](auto& m) {
         // The same id is repeated: the limit is on how many ids are listed, not on how many
         // differ.
         for (size_t i = 0; i <= limits.maxDestroyedPerMessage; ++i) m.mutable_destroy()->add_view_ids(1001);
       }),
       false},
      {"a stream value without a value", encode([](auto& m) { m.mutable_stream()->add_values(); }), false},
      {"a level load without a name", encode([](auto& m) { m.mutable_load_level(); }), false},
      {"a level load", encode([](auto& m) { m.mutable_load_level()->set_name("lv01"); }), true},
      {"a level load that climbs out", encode([](auto& m) { m.mutable_load_level()->set_name("../../x"); }),
       false},
      {"a level load with a path", encode([](auto& m) { m.mutable_load_level()->set_name("levels/lv01"); }),
       false},
      {"an instantiation that climbs out",
       encode([](auto& m) { m.mutable_instantiate()->set_template_name("Players/../../x"); }), false},
      {"an instantiation from an absolute path",
       encode([](auto& m) { m.mutable_instantiate()->set_template_name("/tmp/x"); }), false},
      {"an instantiation named with a path", encode([](auto& m) {
         // A slash is fine in a template name, as in "Players/Ice", but not in an object name.
         m.mutable_instantiate()->set_template_name("Players/Ice");
         m.mutable_instantiate()->set_object_name("Root/Child");
       }),
       false},
      {"an instantiation named", encode([](auto& m) {
         // The same message with a plain object name passes, so the slash alone decides the case
         // above.
         m.mutable_instantiate()->set_template_name("Players/Ice");
         m.mutable_instantiate()->set_object_name("PlayerIceNetwork");
       }),
       true},
  };
  for (const Case& c : cases) {
    // The length is passed beside the pointer, because the bytes may hold zeros and don't end at
    // one.
    const DecodedMessage decoded =
        DecodeClientMessage(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), limits);
    // EXPECT lets the remaining cases run after a failure, and the decoder's error is printed with
    // the case name.
    EXPECT_EQ(decoded.ok(), c.ok) << c.name << ": " << decoded.error;
  }
}

}  // namespace
}  // namespace ef::net
