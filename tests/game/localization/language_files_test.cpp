/*
 * Holds the language files under Resources/Langs to the base file USA.txt. The first test compares
 * raw files line by line, because a translation is found by the position of its base line. The
 * second loads the files through TranslateWord and looks up the texts that code puts together at
 * run time. Together they catch lines that moved, lost their key or stayed in English.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/statics.hpp"
#include "engine/resources/assets.hpp"
#include "game/localization/translate_word.hpp"
#include "game/localization/translation_file.hpp"

namespace ef {
namespace {

namespace fs = std::filesystem;

const fs::path kLangs = fs::path(EF_TEST_ASSETS) / "Resources" / "Langs";

// An unreadable file fails the test but still gives one empty line, so the caller must check the
// size before relying on the content.
std::vector<std::string> RawLines(const fs::path& file) {
  auto text = ReadFile(file);
  EXPECT_TRUE(text) << file;
  return TranslationFile::SplitLines(text.value_or(""));
}

// The high bits of the lead byte tell how many continuation bytes follow: 0xC3 >> 5 is 6, so one
// more byte is needed. A continuation byte in lead position matches no pattern and gives -1.
bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The lead byte and its extra bytes must all fit. With two bytes left and extra equal to 2 the
    // sequence is cut off, and the loop below would read past the end.
    if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += extra + 1;
  }
  return true;
}

// Texts are glued to names and numbers at run time ("MAP SELECTED: " + map,
// count + "/2  Players", "You and ? are friends now." with "?" replaced).
void ExpectSameGlue(const std::string& base, const std::string& text, const std::string& where) {
  auto endsWithBlank = [](const std::string& s) { return !s.empty() && s.back() == ' '; };
  auto startsWithBlank = [](const std::string& s) { return !s.empty() && s.front() == ' '; };
  EXPECT_EQ(endsWithBlank(base), endsWithBlank(text)) << where;
  EXPECT_EQ(startsWithBlank(base), startsWithBlank(text)) << where;
  // Only a question mark with blanks on both sides counts as a placeholder, so one that merely
  // ends a sentence asks nothing of the translation, which may put its own "?" anywhere.
  if (base.find(" ? ") != std::string::npos) {
    EXPECT_NE(text.find('?'), std::string::npos) << where << ": the name placeholder \"?\" is lost";
  }
  // This looks for a backslash followed by "n", as written in the files, not for a real line
  // break.
  EXPECT_EQ(base.find("\\n") != std::string::npos, text.find("\\n") != std::string::npos) << where;
}

TEST(LanguageFilesTest, EveryLanguageHasTheBaseLinesInTheSameOrder) {
  auto base = RawLines(kLangs / "USA.txt");
  // A missing base file splits into a single empty line, so the test stops here instead of
  // comparing everything with nothing.
  ASSERT_GT(base.size(), 1u);
  std::set<std::string> keys;
  for (const auto& line : base) {
    std::string key = TranslationFile::EntryKey(line);
    // Blank lines, such as the entry after the final line break, carry no key and would otherwise
    // count as duplicates of each other.
    if (line.empty()) continue;
    EXPECT_FALSE(key.empty()) << "base line without a key: " << line;
    EXPECT_TRUE(keys.insert(key).second) << "key used twice: " << key;
  }

  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(kLangs)) {
    std::string code = entry.path().stem().string();
    found.insert(code);
    EXPECT_TRUE(TranslationFile::IsSafeCode(code)) << entry.path();
    auto text = ReadFile(entry.path()).value_or("");
    EXPECT_TRUE(IsUtf8(text)) << code << " is not UTF-8";
    auto lines = TranslationFile::SplitLines(text);
    // This must stop the test, since the loop below uses the same index for both files.
    ASSERT_EQ(lines.size(), base.size()) << code << " has another line count than USA";
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string where = code + " line " + std::to_string(i + 1);
      EXPECT_EQ(TranslationFile::EntryKey(lines[i]), TranslationFile::EntryKey(base[i])) << where;
      std::string shown = TranslationFile::EntryText(lines[i]);
      // EntryText removes later "=" signs, so "k=a=b" is shown as "ab" and differs from the raw
      // "a=b". In a line without "=", npos + 1 wraps to 0 and the whole line is compared.
      EXPECT_EQ(lines[i].substr(lines[i].find('=') + 1), shown) << where << ": \"=\" in a text is dropped";
      EXPECT_EQ(shown.empty(), TranslationFile::EntryText(base[i]).empty()) << where;
      ExpectSameGlue(TranslationFile::EntryText(base[i]), shown, where);
    }
  }
  // The loop above sees only files that exist, so a deleted language has to be caught by name.
  for (const char* code : {"USA", "TR", "BR", "ES", "CN"})
    EXPECT_TRUE(found.count(code)) << code << " missing";
}

TEST(LanguageFilesTest, EveryRunTimeTextIsTranslatedInEveryLanguage) {
  const char* runTimeTexts[] = {
      "[not finish]",
      "MAP SELECTED: ",
      "seconds to start",
      "says:",
      "Friend is already on your list.",
      "You and ? are friends now.",
      "Invite Declined",
      "We do not have permission to use the External Storage Read. Ask for permission or proceed without the "
      "functionality enabled.",
      "We do not have permission to use the External Storage Write. Ask for permission or proceed without "
      "the "
      "functionality enabled.",
      "Other Player:",
      "[invited friend]",
      "/2  Players",
      "entered the room.",
      "left the room.",
      "[Playing]",
      "[Waiting player]"};
  // The asset root applies to the whole process, so the old one is kept and put back at the end.
  fs::path previous = AssetRoot();
  SetAssetRoot(EF_TEST_ASSETS);
  ResetStatics();
  ASSERT_TRUE(TranslateWord::LoadBaseTable());
  for (const char* code : {"TR", "BR", "ES", "CN"}) {
    ASSERT_TRUE(TranslateWord::LoadCurrentTable(code));
    for (const char* text : runTimeTexts) {
      std::string translated = TranslateWord::GetWordTranslated(text);
      // The lookup hands back its input when no base line contains it, so an equal result means
      // either a missing base line or a line left in English.
      EXPECT_NE(translated, text) << code << ": \"" << text << "\" is not translated";
    }
    // The invitation room's name is split at "@" and may not hold "/".
    EXPECT_EQ(TranslateWord::GetWordTranslated("[invited friend]").find_first_of("@/"), std::string::npos)
        << code;
  }
  ResetStatics();
  SetAssetRoot(previous);
}

}  // namespace
}  // namespace ef
