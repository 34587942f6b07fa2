/*
 * Runs tables of typed text through the nickname, room name and prohibited word checks, and pins
 * the sentences a player reads when a room or a connection is refused. The name checks return an
 * empty string for accepted text and the reason otherwise, so the tables compare emptiness and a
 * few cases compare the exact words. Every table row runs under its own trace, so a failure names
 * its case. Neither a server nor a game process is started.
 */
#include <gtest/gtest.h>

#include "game/online/filter_words.hpp"
#include "game/online/online_names.hpp"

namespace ef {
namespace {

// One text carries two verdicts because the limits differ: 17 letters are too many for a nickname
// but fit a room name, while 25 are refused as both.
struct NameCase {
  const char* name;
  std::string text;
  bool nicknameOk, roomNameOk;
};

TEST(OnlineNames, NicknamesAndRoomNamesAreRefusedWithAReason) {
  // The row beyond ASCII holds 14 characters in 30 UTF-8 bytes, so a check that counted bytes
  // would refuse it.
  const NameCase cases[] = {
      {"plain", "Alice", true, true},
      {"empty is left to the defaults", "", true, true},
      {"sixteen characters", "abcdefghijklmnop", true, true},
      {"seventeen characters", "abcdefghijklmnopq", false, true},
      {"twenty-five characters", std::string(25, 'r'), false, false},
      {"letters beyond ASCII count once", "çğüşöıÇĞÜŞÖİ火冰", true, true},
      {"slash", "room/pass", false, false},
      {"at sign", "a@b", false, false},
      {"newline", "two\nlines", false, false},
      {"escape", "bell\x1b[31m", false, false},
      {"delete", "x\x7f", false, false},
      {"broken UTF-8", "bad\xc3", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(names::CheckNickname(c.text).empty(), c.nicknameOk) << names::CheckNickname(c.text);
    EXPECT_EQ(names::CheckRoomName(c.text).empty(), c.roomNameOk) << names::CheckRoomName(c.text);
  }
  EXPECT_EQ(names::CheckRoomName("a/b"), "Names cannot hold \"@\", \"/\" or control characters.");
  EXPECT_EQ(names::CheckNickname(std::string(17, 'n')), "A nickname has at most 16 characters.");
}

TEST(OnlineNames, RefusalsAndLostConnectionsSayWhy) {
  EXPECT_EQ(names::RoomRefusal(wire::ROOM_FULL, ""), "This room is full.");
  EXPECT_EQ(names::RoomRefusal(wire::WRONG_PASSWORD, "ignored"), "Wrong password");
  // Here the detail passed in is what the player reads, while a wrong password has a fixed
  // sentence and drops its detail.
  EXPECT_EQ(names::RoomRefusal(wire::INVALID_ROOM_NAME, "room name with a control character"),
            "room name with a control character");
  // A disconnect the player asked for needs no explanation, hence the empty text.
  EXPECT_EQ(names::DisconnectReason({net::DisconnectCause::ClientRequest, wire::ERROR_NONE, ""}), "");
  EXPECT_EQ(names::DisconnectReason({net::DisconnectCause::ConnectionLost, wire::ERROR_NONE, ""}),
            "The connection to the server was lost.");
  // A protocol refusal shows the server's own words, which name both versions.
  EXPECT_EQ(names::DisconnectReason(
                {net::DisconnectCause::ClosedByServer, wire::PROTOCOL_MISMATCH, "server speaks 3, client 2"}),
            "server speaks 3, client 2");
}

struct FilterCase {
  const char* name;
  std::string text;
  bool prohibited;
};

TEST(FilterWords, FindsListedWordsWhateverTheCaseSpacesUnderscoresAndStars) {
  FilterWords filter;
  // "never" stands after the one-letter and the empty entry on purpose: a search that stopped at
  // either would miss it. The built-in words are not in this list, yet their rows must still be
  // found.
  filter.filterWords = {"gloom", "x", "", "never"};
  const FilterCase cases[] = {
      {"empty text", "", false},
      {"harmless", "Frosty", false},
      {"a built-in word", "shit", true},
      {"inside a longer word", "bullshitter", true},
      {"upper case", "SHIT", true},
      {"spaced out", "s h i t", true},
      {"underscores and stars", "S_h*I_t", true},
      {"a word of the resource", "GloomHaven", true},
      {"a one-letter entry never blocks", "xylophone", false},
      // Empty and one-letter entries are passed over: the words after them still count.
      {"an entry after the empty one", "never", true},
      {"an entry after the empty one, spaced out", "n e_v*e r", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filter.CheckWord(c.text), c.prohibited);
  }
  EXPECT_EQ(FilterWords::BuiltIn().size(), 15u);
}

}  // namespace
}  // namespace ef
