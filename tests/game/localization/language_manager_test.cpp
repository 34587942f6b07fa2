/*
 * Checks how LanguageManager turns the device language into the game language, and that one
 * manager keeps its choice across scene loads. A scene source in the fixture supplies a scene with
 * a single switch, and a fixed language source plays the device. The choice is held in static
 * fields, so statics are reset around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/statics.hpp"
#include "engine/platform/fixed_system_language.hpp"
#include "game/localization/language_switch.hpp"

namespace ef {
namespace {

class LanguageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    // A later scene that brings its own switch, as every menu scene does.
    engine.Scenes().AddSource([](const std::string& name, std::string& file, std::string&) {
      // Every scene name is answered with the same objects, so "menu", "splash" and "lv0" load
      // without files.
      file = name;
      return std::optional<nlohmann::json>(nlohmann::json::parse(
          R"({"objects": [{"name": "Switch", "components": [{"type": "LanguageManager"}]}]})"));
    });
  }
  void TearDown() override { ResetStatics(); }
  static void DeviceSpeaks(SystemLanguage language) {
    SystemLanguageSource::SetCurrent(std::make_unique<FixedSystemLanguage>(language));
  }
  Engine engine;
};

TEST_F(LanguageManagerTest, ChineseDevicesOfEveryScriptPickChinese) {
  struct Case {
    SystemLanguage device;
    Language expected;
  };
  const Case cases[] = {
      {SystemLanguage::Chinese, Language::Chinese},
      {SystemLanguage::ChineseSimplified, Language::Chinese},
      {SystemLanguage::ChineseTraditional, Language::Chinese},
      {SystemLanguage::Turkish, Language::English},
      {SystemLanguage::English, Language::English},
      {SystemLanguage::Unknown, Language::English},
  };
  for (const auto& c : cases) {
    // The choice is made once and then kept, so without this reset the Turkish case would still
    // report the Chinese picked before it.
    ResetStatics();
    DeviceSpeaks(c.device);
    ASSERT_TRUE(engine.LoadSceneNow("menu"));
    EXPECT_EQ(LanguageManager::mLanguage, c.expected) << static_cast<int>(c.device);
    EXPECT_TRUE(LanguageManager::isLoad);
  }
}

TEST_F(LanguageManagerTest, ASecondSwitchInALaterSceneRemovesItselfAndTheFirstKeepsItsChoice) {
  DeviceSpeaks(SystemLanguage::ChineseSimplified);
  ASSERT_TRUE(engine.LoadSceneNow("splash"));
  GameObject* first = GameObject::Find("Switch");
  ASSERT_NE(first, nullptr);

  // The device changes its language between the two loads, so a second decision would show up as
  // English.
  DeviceSpeaks(SystemLanguage::English);
  ASSERT_TRUE(engine.LoadSceneNow("lv0"));
  // The second scene brings its own switch; the count is taken after one frame, when the duplicate
  // has to be gone.
  engine.Frame(0.02f);
  auto switches = FindObjectsOfType<LanguageManager>(true);
  ASSERT_EQ(switches.size(), 1u);
  EXPECT_EQ(switches.front()->gameObject(), first) << "the first switch survived the load";
  EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese) << "decided once per process";
}

}  // namespace
}  // namespace ef
