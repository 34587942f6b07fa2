/*
 * Checks the components that carry a Chinese and an English variant of a text or picture.
 * LanguageVariant picks and cleans up the string; the components show it when they are enabled,
 * and again when LanguageManager is told to apply a change. The current language is the static
 * LanguageManager::mLanguage, which the tests set directly.
 */
#include "game/localization/language_switch.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/game/localization/localization_fixture.hpp"

namespace ef {
namespace {

TEST(LanguageVariantTest, ChineseFixUpsAndLineBreaks) {
  struct Case {
    const char* chinese;
    const char* fixed;
  };
  // A fix-up replaces only a text that matches as a whole: "不对" stays as it is although it
  // contains both "不" and "对", which have replacements of their own.
  const Case fixUps[] = {{"对", "确定"},   {"不", "取消"},       {"加载", "加载中"}, {"戏", "开始"},
                         {"附件", "配件"}, {"范围", "开始射击"}, {"取消", "取消"},   {"不对", "不对"}};
  for (const auto& c : fixUps) EXPECT_EQ(LanguageVariant::ChineseFixUp(c.chinese), c.fixed) << c.chinese;

  EXPECT_EQ(LanguageVariant::TextFor(Language::English, "中", "Two*lines"), "Two\nlines");
  // Both the star and the written backslash-n pair become line breaks, even within one text.
  EXPECT_EQ(LanguageVariant::TextFor(Language::English, "中", "a\\nb*c"), "a\nb\nc");
  EXPECT_EQ(LanguageVariant::TextFor(Language::Chinese, "地图\\n选择", "Map"), "地图\n选择");
  // A backslash followed by any letter but "n" is left alone; here it is followed by "s", and the
  // later "n" does not count.
  EXPECT_EQ(LanguageVariant::TextFor(Language::English, "中", "back\\slash n"), "back\\slash n");
}

class LanguageSwitchTest : public test::LocalizationFixture {
 protected:
  // One object for each kind of component. The "?" and "logo/none" are start values that no
  // variant uses, so they show whether a component has written yet.
  void LoadSwitches() {
    LoadScene(R"(
      {"name": "Cancel", "components": [{"type": "Text"},
        {"type": "LangugaeLabelComponent", "ChineseText": "不", "EnglishText": "Cancel"}]},
      {"name": "Title", "components": [{"type": "Text"},
        {"type": "LanguageTextComponent", "ChineseText": "加载", "EnglishText": "Now*loading"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Text", "text": "?"},
        {"type": "LanguageTextComponent", "ChineseText": "对", "EnglishText": "OK"}]},
      {"name": "Sign", "components": [{"type": "TextMesh"},
        {"type": "LanguageTextMeshComponent", "ChineseText": "对", "EnglishText": "Sign"}]},
      {"name": "Logo", "components": [{"type": "Image", "sprite": "logo/none"},
        {"type": "LanguageImageComponent", "ChineseSprite": "logo/zh", "EnglishSprite": "logo/en"}]})");
  }
};

TEST_F(LanguageSwitchTest, TextsShowTheirVariantWhenEnabledAndAllFollowTheManager) {
  // Set before loading, because the text components read it as they are enabled. The scene has no
  // manager that could choose a language itself.
  LanguageManager::mLanguage = Language::Chinese;
  LoadSwitches();
  EXPECT_EQ(Get<Text>("Cancel")->text, "取消");
  EXPECT_EQ(Get<Text>("Title")->text, "加载中");
  EXPECT_EQ(Get<TextMesh>("Sign")->text, "对") << "world texts have no fix-up";
  EXPECT_EQ(Get<Text>("Hidden")->text, "?") << "not enabled yet";
  EXPECT_EQ(Get<Image>("Logo")->sprite, "logo/none") << "pictures wait for the manager";

  auto* manager = engine.CreateObject("Manager")->AddComponent<LanguageManager>();
  // Assigned after the manager is added, since a new manager can set this field from the device
  // language.
  LanguageManager::mLanguage = Language::English;
  // This call brings the new language to the components, including those on inactive objects and
  // the pictures, which have not changed until now.
  manager->ChangLanguge();
  EXPECT_EQ(Get<Text>("Cancel")->text, "Cancel");
  EXPECT_EQ(Get<Text>("Title")->text, "Now\nloading");
  EXPECT_EQ(Get<Text>("Hidden")->text, "OK") << "hidden objects switch too";
  EXPECT_EQ(Get<TextMesh>("Sign")->text, "Sign");
  EXPECT_EQ(Get<Image>("Logo")->sprite, "logo/en");

  // Switching back shows that both variants are kept and that the fix-up is applied again to the
  // original Chinese text.
  LanguageManager::mLanguage = Language::Chinese;
  manager->ChangLanguge();
  EXPECT_EQ(Get<Text>("Cancel")->text, "取消");
  EXPECT_EQ(Get<Image>("Logo")->sprite, "logo/zh");
}

}  // namespace
}  // namespace ef
