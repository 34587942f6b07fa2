/*
 * Checks the reading of language files from raw bytes to the list of shown texts. SplitLines cuts
 * the file, EntryKey and EntryText take a line apart, Parse joins these steps, and Load adds the
 * checks of the code, the file and its encoding. Line positions have to survive all of this,
 * because translations are matched by index.
 */
#include "game/localization/translation_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_assets.hpp"

namespace ef {
namespace {

using Lines = std::vector<std::string>;

TEST(TranslationFileTest, LinesSplitAtEveryLineEndAndKeepEmptyOnes) {
  struct Case {
    const char* name;
    std::string text;
    Lines expected;
  };
  // In the mixed case CR LF ends "a", the lone CR ends an empty line, one LF ends "b" and the next
  // ends another empty line, which makes five entries. Dropping the empty ones would shift each
  // later translation.
  const Case cases[] = {
      {"LF", "a\nb", {"a", "b"}},
      {"CR LF is one break", "a\r\nb", {"a", "b"}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"mixed, empty lines count", "a\r\n\rb\n\nc", {"a", "", "b", "", "c"}},
      {"final break leaves an empty entry", "a\n", {"a", ""}},
      {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"empty file is one empty entry", "", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslationFile::SplitLines(c.text), c.expected) << c.name;
}

TEST(TranslationFileTest, OnlyTheTextAfterTheFirstEqualsIsShown) {
  struct Case {
    const char* line;
    const char* text;
    const char* key;
  };
  // The first "=" ends the key and all later ones are removed: "a==b=" leaves "=b=" after the key,
  // which is shown as "b". A line without "=" is all text and has no key.
  const Case cases[] = {
      {"play=Play", "Play", "play"},
      {"pair=one = two", "one  two", "pair"},  // the later "=" go, the blanks stay
      {"a==b=", "b", "a"},
      {"no equals sign at all", "no equals sign at all", ""},
      {"", "", ""},
      {"=starts with it", "starts with it", ""},
      {"hint=one\\ntwo", "one\\ntwo", "hint"},  // line breaks are made when shown
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslationFile::EntryText(c.line), c.text) << c.line;
    EXPECT_EQ(TranslationFile::EntryKey(c.line), c.key) << c.line;
  }
  // Each line gives one entry, so the blank third line stays as an empty text and "ab" keeps index
  // 3.
  EXPECT_EQ(TranslationFile::Parse("k=x\r\nplain\n\nk2=a=b"), (Lines{"x", "plain", "", "ab"}));
}

TEST(TranslationFileTest, OnlyPlainCodesAreLoaded) {
  test::TempAssets assets;
  assets.Write("Resources/Langs/TR.txt", "play=Oyna\n");
  // A file without an extension has to load as well.
  assets.Write("Resources/Langs/pt-BR_2", "play=Jogar");
  // "../secret" would lead to this file, so its refusal must come from the name check and not from
  // a missing file.
  assets.Write("Resources/secret.txt", "not a language");
  struct Case {
    std::string code;
    bool loads;
    const char* errorMentions;
  };
  const Case cases[] = {
      {"TR", true, ""},
      {"pt-BR_2", true, ""},
      {"DE", false, "Langs/DE"},
      {"", false, "not a plain name"},
      {"../secret", false, "not a plain name"},
      {"TR/..", false, "not a plain name"},
      {"TR.txt", false, "not a plain name"},
      {"T R", false, "not a plain name"},
      {"Türkçe", false, "not a plain name"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto lines = TranslationFile::Load(c.code, error);
    EXPECT_EQ(lines.has_value(), c.loads) << c.code;
    EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.code << ": " << error;
  }
  std::string error;
  // The line break at the end of the file leaves an empty last entry.
  EXPECT_EQ(TranslationFile::Load("TR", error), (Lines{"Oyna", ""}));
}

// Texts are shown and dumped as UTF-8, so a file with other bytes is refused at its line.
TEST(TranslationFileTest, AFileThatIsNotUtf8IsRefusedAtItsLine) {
  test::TempAssets assets;
  // The number after "Langs/XX:" is the line of the first bad byte, counted from one. The overlong
  // case spells "/" (0x2F) in two bytes, and the surrogate bytes stand for U+D800; UTF-8 forbids
  // both.
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  } cases[] = {
      {"a Latin-1 byte", "play=Oyna\nquit=\xC7\xfdk\n", "Langs/XX:2: not UTF-8 text"},
      {"a cut-off sequence at the end", "play=Oyna\xC3", "Langs/XX:1: not UTF-8 text"},
      {"an overlong slash", "a=\xC0\xAF\n", "Langs/XX:1: not UTF-8 text"},
      {"a surrogate", "a=b\n\nc=\xED\xA0\x80\n", "Langs/XX:3: not UTF-8 text"},
      {"a NUL byte", std::string("a=b\0c\n", 6), "Langs/XX:1: not UTF-8 text"},
  };
  for (const auto& c : cases) {
    assets.Write("Resources/Langs/XX.txt", c.text);
    std::string error;
    EXPECT_FALSE(TranslationFile::Load("XX", error)) << c.name;
    // Only the start of the message is compared, so more detail may follow it.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.name << ": " << error;
  }
  // Valid three-byte and four-byte sequences must still load, so the check may not simply refuse
  // bytes above ASCII.
  assets.Write("Resources/Langs/XX.txt",
               "play=Oyna\nchinese=\xE5\xBC\x80\xE5\xA7\x8B\nemoji=\xF0\x9F\x94\xA5\n");
  std::string error;
  EXPECT_TRUE(TranslationFile::Load("XX", error)) << error;
}

}  // namespace
}  // namespace ef
