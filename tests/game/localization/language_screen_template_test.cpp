/*
 * Loads the real language screen template and compares what it offers with the language files on
 * disk. Buttons, flags and files are collected as sets of codes, so a language added in one place
 * only makes the test fail. Each flag and picture named by the screen is also looked up as an
 * asset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/statics.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/localization/check_country.hpp"
#include "game/localization/check_flag.hpp"
#include "game/localization/translate_picture.hpp"

namespace ef {
namespace {

namespace fs = std::filesystem;

bool PictureExists(const std::string& path) { return FindAsset(path, {"art"}, {".svg", ".png"}).has_value(); }

// The screen the menu places must offer exactly the languages that have a file, each
// with its flag, and every picture it names must exist.
TEST(LanguageScreenTemplateTest, OffersEveryLanguageFileWithItsFlagAndPictures) {
  fs::path previous = AssetRoot();
  SetAssetRoot(EF_TEST_ASSETS);
  ResetStatics();
  {
    // The engine lives in its own block so that it and its scene are destroyed before the statics
    // are reset and the asset root is put back.
    Engine engine;
    engine.Scenes().AddSource([](const std::string&, std::string& file, std::string&) {
      file = "screen";
      return std::optional<nlohmann::json>(
          nlohmann::json::parse(R"({"objects": [{"template": "UI/LanguageScreen"}]})"));
    });
    ASSERT_TRUE(engine.LoadSceneNow("screen"));

    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(EF_TEST_ASSETS) / "Resources" / "Langs"))
      files.insert(entry.path().stem().string());

    std::set<std::string> buttons;
    for (auto* c : FindObjectsOfType<CheckCountry>(true)) {
      buttons.insert(c->countryName);
      // A button without a mark object could not show that its language is selected.
      EXPECT_TRUE(c->check) << c->countryName << " has no mark";
    }
    EXPECT_EQ(buttons, files);

    auto flags = FindObjectsOfType<CheckFlag>(true);
    // Exactly one flag component is required before flags[0] is read below.
    ASSERT_EQ(flags.size(), 1u);
    std::set<std::string> flagCodes;
    for (const auto& f : flags[0]->flags) {
      flagCodes.insert(f.flagName);
      EXPECT_TRUE(PictureExists(f.flagSprite)) << f.flagSprite;
      EXPECT_FALSE(f.flagLang.empty()) << f.flagName;
    }
    EXPECT_EQ(flagCodes, files);

    for (auto* picture : FindObjectsOfType<TranslatePicture>(true)) {
      // Each picture component needs as many locations as there are language files, or some
      // language would keep the picture of the one before.
      EXPECT_EQ(picture->locations.size(), files.size());
      for (const auto& location : picture->locations) EXPECT_TRUE(PictureExists(location)) << location;
    }
  }
  // The settings store outlives the engine, so it is emptied to keep a saved language from
  // reaching later tests.
  Settings::Store().DeleteAll();
  ResetStatics();
  SetAssetRoot(previous);
}

}  // namespace
}  // namespace ef
