/*
 * Checks how the saved language code is created, changed and deleted. Each test brings a
 * ChangeLocalization component to life and compares the code read by GetCountry with the log lines
 * it caused. The settings store outlives the fixture, so it is emptied before and after each test.
 */
#include "game/localization/change_localization.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/settings_store.hpp"

namespace ef {
namespace {

class ChangeLocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Store().DeleteAll();
    SetLogSink([this](std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it is detached before the fixture is destroyed.
    SetLogSink(nullptr);
    Settings::Store().DeleteAll();
  }
  ChangeLocalization* AddSelector(const std::string& defaultCode) {
    auto* go = engine.CreateObject("Selector", nullptr, false);
    auto* selector = go->AddComponent<ChangeLocalization>();
    selector->defaultLocalization = defaultCode;
    // The default code is set before activation because the tests expect it to be stored as soon
    // as this returns, without a frame being run.
    go->SetBornForLoader();
    go->RefreshActivation();
    return selector;
  }
  Engine engine;
  std::vector<std::string> logged;
};

TEST_F(ChangeLocalizationTest, AFreshInstallStoresTheDefaultAndASavedCodeStays) {
  AddSelector("USA");
  EXPECT_EQ(ChangeLocalization::GetCountry(), "USA");
  EXPECT_EQ(logged, (std::vector<std::string>{"Localization setted :USA"}));

  logged.clear();
  Settings::SetString("Language", "TR");
  AddSelector("USA");
  EXPECT_EQ(ChangeLocalization::GetCountry(), "TR");
  EXPECT_TRUE(logged.empty());
}

TEST_F(ChangeLocalizationTest, SetLanguageStoresThenNotifiesAndResetForgets) {
  auto* selector = AddSelector("USA");
  std::vector<std::string> seen;
  // The listener reads the stored code instead of taking it from the event, so seeing "CN" and
  // then "TR" proves that storing comes before notifying.
  selector->onChangeLanguage.AddListener([&] { seen.push_back(ChangeLocalization::GetCountry()); });
  selector->SetLanguage("CN");
  selector->SetLanguage("TR");
  EXPECT_EQ(seen, (std::vector<std::string>{"CN", "TR"}));

  logged.clear();
  selector->ResetLocalization();
  EXPECT_FALSE(Settings::HasKey("Language"));
  EXPECT_EQ(ChangeLocalization::GetCountry(), "");
  EXPECT_EQ(logged, (std::vector<std::string>{"Localization deleted. Set New :"}));
}

}  // namespace
}  // namespace ef
