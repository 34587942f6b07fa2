/*
 * Checks how TranslateWord components and the static lookup translate texts. A component finds its
 * text in the base file once, remembers the line index, and shows that line of the current
 * language after each change. The lookup instead searches the base lines for one that contains the
 * given word. The failure tests expect the old texts to stay and a single error to be logged.
 */
#include "game/localization/translate_word.hpp"

#include "tests/game/localization/localization_fixture.hpp"

namespace ef {
namespace {

class TranslateWordTest : public test::LocalizationFixture {
 protected:
  void LoadTexts() {
    LoadScene(R"(
      {"name": "Title", "components": [{"type": "Text", "text": "Play"}, {"type": "TranslateWord"}]},
      {"name": "Hint", "components": [{"type": "Text", "text": "Two\\nlines"}, {"type": "TranslateWord"}]},
      {"name": "Name", "components": [{"type": "Text", "text": "Ada"}, {"type": "TranslateWord"}]})");
  }
  std::string Shown(const std::string& object) { return Get<Text>(object)->text; }
};

TEST_F(TranslateWordTest, TextsFollowEveryChangeByTheirRememberedLine) {
  LoadTexts();
  EXPECT_EQ(ChangeLocalization::GetCountry(), "USA");
  EXPECT_EQ(Shown("Title"), "Play");
  EXPECT_EQ(Shown("Hint"), "Two\nlines");

  struct Step {
    const char* code;
    const char* title;
    const char* hint;
  };
  // After the first change neither text shows base wording, so only the remembered
  // line index can find the next translation.
  for (Step step : {Step{"TR", "Oyna", "İki\nsatır"}, Step{"CN", "开始游戏", "两\n行"},
                    Step{"USA", "Play", "Two\nlines"}}) {
    selector->SetLanguage(step.code);
    EXPECT_EQ(Shown("Title"), step.title) << step.code;
    EXPECT_EQ(Shown("Hint"), step.hint) << step.code;
    EXPECT_EQ(Shown("Name"), "Ada") << "not a line of the base file";
    // getLang names the language whose table is loaded, so it must follow each successful change.
    EXPECT_EQ(TranslateWord::getLang, step.code);
  }
  // Indices count from zero and hint is the second base line, so it gets 1; a text without a base
  // line gets -1.
  EXPECT_EQ(Get<TranslateWord>("Hint")->indice, 1);
  EXPECT_EQ(Get<TranslateWord>("Name")->indice, -1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TranslateWordTest, AnUnsafeOrMissingCodeKeepsTheLoadedLanguage) {
  Settings::SetString("Language", "TR");
  LoadTexts();
  ASSERT_EQ(Shown("Title"), "Oyna");
  struct Case {
    const char* code;
    const char* reason;
  };
  // "../Langs/CN" would lead back to a file that exists, so only the check of the name can refuse
  // it. "DE" passes that check and fails because there is no such file.
  for (Case c : {Case{"../Langs/CN", "not a plain name"}, Case{"DE", "Langs/DE"}}) {
    // Cleared for each case, so the count below covers one change. Three texts are on screen, yet
    // one error is expected.
    errors.clear();
    selector->SetLanguage(c.code);
    EXPECT_EQ(Shown("Title"), "Oyna") << c.code;
    EXPECT_EQ(TranslateWord::getLang, "TR") << c.code;
    ASSERT_EQ(errors.size(), 1u) << c.code << ": logged once, not once per text";
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  }
}

TEST_F(TranslateWordTest, WithoutTheBaseFileTextsStayAndTheFailureIsLoggedOnce) {
  // Removed before the scene loads, since the texts look for their base lines during loading.
  std::filesystem::remove(assets.root() / "Resources/Langs/USA.txt");
  Settings::SetString("Language", "TR");
  LoadTexts();
  EXPECT_EQ(Shown("Title"), "Play");
  // Without base lines there is nothing to match, so the lookup returns its input even though TR
  // has a translation. This further call must not log again either.
  EXPECT_EQ(TranslateWord::GetWordTranslated("Play"), "Play");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Langs/USA"), std::string::npos) << errors[0];
}

TEST_F(TranslateWordTest, TheLookupTranslatesTextsContainedInABaseLine) {
  // SetUp has reset the statics and no scene is loaded, so the word has to come back unchanged.
  EXPECT_EQ(TranslateWord::GetWordTranslated("Play"), "Play") << "no table loaded yet";
  Settings::SetString("Language", "CN");
  LoadTexts();
  struct Case {
    const char* word;
    const char* expected;
  };
  // "Play" is contained in both "Play" and "[Playing]"; the first line wins and gives "开始游戏".
  // "SELECTED" matches inside the third line and gives all of the third Chinese line.
  const Case cases[] = {
      {"[Playing]", "[游戏中]"},
      {"MAP SELECTED: ", "已选地图： "},
      {"SELECTED", "已选地图： "},  // part of a line gives the whole line
      {"Play", "开始游戏"},         // the first line that contains it
      {"Ada", "Ada"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateWord::GetWordTranslated(c.word), c.expected) << c.word;
}

}  // namespace
}  // namespace ef
