#include "game/localization/level_texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/statics.hpp"
#include "engine/resources/assets.hpp"
#include "game/localization/translate_word.hpp"
#include "game/localization/translation_file.hpp"

namespace ef {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = EF_TEST_ASSETS;
const char* const kLanguages[] = {"USA", "TR", "BR", "ES", "CN"};

std::vector<std::string> LevelNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kAssets / "levels"))
    if (entry.path().extension() == ".level") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The line index of `key` in a translation file, or -1.
int LineOf(const std::vector<std::string>& lines, const std::string& key) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (TranslationFile::EntryKey(lines[i]) == key) return static_cast<int>(i);
  return -1;
}

// Every level shows a name and a hint on its intro card and its menu button, so
// every language has both, at the same line as in the base file.
TEST(LevelTextsTest, EveryLevelHasANameAndAHintInEveryLanguage) {
  auto base = TranslationFile::SplitLines(ReadFile(kAssets / "Resources/Langs/USA.txt").value_or(""));
  for (const char* code : kLanguages) {
    auto text = ReadFile(kAssets / "Resources/Langs" / (std::string(code) + ".txt"));
    ASSERT_TRUE(text) << code;
    auto lines = TranslationFile::SplitLines(*text);
    for (const auto& level : LevelNames()) {
      for (const char* part : {"name", "hint"}) {
        std::string key = "level." + level + "." + part;
        int at = LineOf(lines, key);
        ASSERT_GE(at, 0) << code << ": no " << key;
        EXPECT_EQ(at, LineOf(base, key)) << code << ": " << key << " is not where the base file has it";
        EXPECT_FALSE(TranslationFile::EntryText(lines[at]).empty()) << code << ": " << key << " is empty";
      }
    }
  }
}

class LevelTextLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = AssetRoot();
    SetAssetRoot(EF_TEST_ASSETS);
    ResetStatics();
    ASSERT_TRUE(TranslateWord::LoadBaseTable());
  }
  void TearDown() override {
    ResetStatics();
    SetAssetRoot(previous_);
  }
  fs::path previous_;
};

// The lookup goes by key, so a level's name follows the chosen language, and a
// scene without texts gets none rather than some other line.
TEST_F(LevelTextLookupTest, NamesFollowTheCurrentLanguage) {
  std::string english = LevelName("EasyModelv1");
  EXPECT_FALSE(english.empty());
  EXPECT_FALSE(LevelHint("EasyModelv1").empty());
  EXPECT_NE(english, LevelName("EasyModelv2"));
  ASSERT_TRUE(TranslateWord::LoadCurrentTable("CN"));
  std::string chinese = LevelName("EasyModelv1");
  EXPECT_FALSE(chinese.empty());
  EXPECT_NE(chinese, english);
  EXPECT_EQ(LevelName("splash"), "");
  EXPECT_EQ(TranslatedEntry("level.nowhere.hint"), "");
}

}  // namespace
}  // namespace ef
