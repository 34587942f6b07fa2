/*
 * Sends the server messages that break its ownership and host rules, and checks that each gets its
 * own error code and isn't passed on. A host creates a room and a guest joins it; the guest then
 * sends the forbidden messages one at a time over the same connection. One permitted message at
 * the end shows that the guest can still act and that the server decides the owner.
 */
#include "tests/net/net_fixture.hpp"

namespace ef::net::test {
namespace {

// What a well-behaved client never sends: the server itself refuses it.
TEST_F(NetTest, OnlyOwnersWriteOrDestroyTheirObjectsAndOnlyTheHostLoadsLevels) {
  RawPeer* host = RawConnected(1, "Ada");
  RawPeer* guest = RawConnected(2, "Bob");
  wire::ClientMessage create;
  create.mutable_create_room()->set_name("Rules");
  create.mutable_create_room()->mutable_options()->set_open(true);
  create.mutable_create_room()->mutable_options()->set_visible(true);
  host->Send(create);
  ASSERT_TRUE(Until([&] { return host->messages.back().has_room_joined(); }));
  wire::ClientMessage join;
  join.mutable_join_room()->set_name("Rules");
  guest->Send(join);
  ASSERT_TRUE(Until([&] { return guest->messages.back().has_room_joined(); }));
  // The actor number is read while the join answer is still the last message; the view ids below
  // are computed from it.
  const int guestActor = guest->messages.back().room_joined().local_actor();

  auto message = [](auto fill) {
    wire::ClientMessage m;
    fill(m);
    return m;
  };
  // View ids come in blocks of 1000 for each actor, so 1001 is in the block of actor 1, the host,
  // while 2 lies below all blocks and belongs to the scene. No object 1001 is created here, yet
  // destroying it is still answered with NOT_OWNER.
  struct Case {
    const char* what;
    wire::ClientMessage message;
    wire::ErrorCode code;
  } cases[] = {
      {"the host's scene object's stream", message([](auto& m) { m.mutable_stream()->set_view_id(2); }),
       wire::NOT_OWNER},
      {"the host's object destroyed", message([](auto& m) { m.mutable_destroy()->add_view_ids(1001); }),
       wire::NOT_OWNER},
      {"an object in the host's range", message([](auto& m) {
         m.mutable_instantiate()->set_view_id(1001);
         m.mutable_instantiate()->set_view_count(1);
         m.mutable_instantiate()->set_template_name("Gem");
       }),
       wire::INVALID_VIEW},
      {"a range running out of the block", message([&](auto& m) {
         // The first id is the guest's own, but the second is not: for actor 2 the range would be
         // 2999 and 3000, and 3000 is in the next block.
         m.mutable_instantiate()->set_view_id(guestActor * 1000 + 999);
         m.mutable_instantiate()->set_view_count(2);
         m.mutable_instantiate()->set_template_name("Gem");
       }),
       wire::INVALID_VIEW},
      {"a level load", message([](auto& m) { m.mutable_load_level()->set_name("lv01"); }), wire::NOT_HOST},
  };
  for (const Case& c : cases) {
    // Noting the count first makes sure the failure read below answers this message and not the
    // previous case.
    const size_t seen = guest->messages.size();
    guest->Send(c.message);
    ASSERT_TRUE(Until([&] { return guest->messages.size() > seen; })) << c.what;
    ASSERT_TRUE(guest->messages.back().has_operation_failed()) << c.what;
    EXPECT_EQ(guest->messages.back().operation_failed().code(), c.code) << c.what;
  }
  // The guest's own object is fine, and reaches the host stamped with its owner.
  guest->Send(message([&](auto& m) {
    m.mutable_instantiate()->set_view_id(guestActor * 1000 + 1);
    m.mutable_instantiate()->set_view_count(1);
    m.mutable_instantiate()->set_template_name("Gem");
    // A false owner, which the server must replace with the sender's actor number.
    m.mutable_instantiate()->set_owner(99);
  }));
  ASSERT_TRUE(Until([&] { return host->messages.back().has_instantiate(); }));
  EXPECT_EQ(host->messages.back().instantiate().owner(), guestActor);
  for (const auto& m : host->messages)
    EXPECT_FALSE(m.has_stream() || m.has_destroy() || m.has_level_loaded());
}

}  // namespace
}  // namespace ef::net::test
