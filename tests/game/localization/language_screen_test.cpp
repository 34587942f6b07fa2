/*
 * Runs a whole language screen through language changes and compares everything visible at once.
 * The scene holds marks, a flag with its name, a picture and a caption, each driven by its own
 * component. A test calls SetLanguage on the selector and then takes a snapshot, which shows that
 * the single change reached all of them. No frame is run in between, so the update has to happen
 * within the call.
 */
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/check_country.hpp"
#include "game/localization/check_flag.hpp"
#include "game/localization/translate_picture.hpp"
#include "tests/game/localization/localization_fixture.hpp"

namespace ef {
namespace {

// A language screen: a mark per language button, the flag with its name, a picture
// per language and one translated caption.
const char* kScreen = R"(
  {"name": "ButtonTR", "components": [{"type": "CheckCountry", "countryName": "TR", "check": "ButtonTR/Check"}],
   "children": [{"name": "Check", "active": false}]},
  {"name": "ButtonCN", "components": [{"type": "CheckCountry", "countryName": "CN", "check": "ButtonCN/Check"}],
   "children": [{"name": "Check", "active": false}]},
  {"name": "Flag", "components": [{"type": "Image", "sprite": "flags/USA"},
    {"type": "CheckFlag", "textLang": "FlagName", "flags": [
      {"flagName": "USA", "flagLang": "English", "flagSprite": "flags/USA"},
      {"flagName": "TR", "flagLang": "Türkçe", "flagSprite": "flags/TR"},
      {"flagName": "CN", "flagLang": "简体中文", "flagSprite": "flags/CN"}]}]},
  {"name": "FlagName", "components": [{"type": "Text", "text": "English"}]},
  {"name": "Bubble", "components": [{"type": "Image", "sprite": "flags/bubble_USA"},
    {"type": "TranslatePicture", "locations": ["flags/bubble_USA", "flags/bubble_TR", "trees/bubble_CN"]}]},
  {"name": "Caption", "components": [{"type": "Text", "text": "Play"}, {"type": "TranslateWord"}]})";

// Everything the player sees that depends on the language. The defaulted comparison lets one check
// cover all fields.
struct Look {
  std::string caption, flag, flagName, bubble;
  bool markTR, markCN;
  bool operator==(const Look&) const = default;
};

// GoogleTest finds this function through the namespace of Look, so it must stay beside it; without
// it a failed comparison would print raw bytes.
void PrintTo(const Look& l, std::ostream* os) {
  *os << l.caption << " | " << l.flag << " | " << l.flagName << " | " << l.bubble << " | TR " << l.markTR
      << " CN " << l.markCN;
}

class LanguageScreenTest : public test::LocalizationFixture {
 protected:
  // The lookup goes by path and also finds inactive objects, which matters because both marks
  // start hidden. The scene must contain every object named here, since the results are
  // dereferenced directly.
  Look Now() {
    return {Get<Text>("Caption")->text,
            Get<Image>("Flag")->sprite,
            Get<Text>("FlagName")->text,
            Get<Image>("Bubble")->sprite,
            Object("ButtonTR/Check")->activeSelf(),
            Object("ButtonCN/Check")->activeSelf()};
  }
};

TEST_F(LanguageScreenTest, OneChangeUpdatesEveryTextPictureFlagAndMark) {
  LoadScene(kScreen);
  // The fresh start stores USA, and this screen has no USA button, so neither mark is on.
  EXPECT_EQ(Now(), (Look{"Play", "flags/USA", "English", "flags/bubble_USA", false, false}));

  selector->SetLanguage("TR");
  EXPECT_EQ(Now(), (Look{"Oyna", "flags/TR", "Türkçe", "flags/bubble_TR", true, false}));

  // The folder "trees" holds "tr" but is not part of the picture's name.
  selector->SetLanguage("CN");
  EXPECT_EQ(Now(), (Look{"开始游戏", "flags/CN", "简体中文", "trees/bubble_CN", false, true}));
}

TEST_F(LanguageScreenTest, ALanguageWithoutFlagOrPictureKeepsTheOldOnes) {
  // The lines follow the order of the base file, because the caption is translated by line
  // position: "Play" is the first base line, so it becomes "Jugar".
  assets.Write("Resources/Langs/ES.txt", "play=Jugar\nhint=Dos\\nlíneas\nmap=MAPA: \nroom=[Jugando]\n");
  // Starting from TR tells keeping the old picture apart from falling back to the USA sprites
  // written in the scene.
  Settings::SetString("Language", "TR");
  LoadScene(kScreen);
  ASSERT_EQ(Now(), (Look{"Oyna", "flags/TR", "Türkçe", "flags/bubble_TR", true, false}));
  selector->SetLanguage("ES");
  // Only the caption has Spanish content. Flag, name and picture stay Turkish, while the TR mark
  // still goes out because TR is no longer the chosen code.
  EXPECT_EQ(Now(), (Look{"Jugar", "flags/TR", "Türkçe", "flags/bubble_TR", false, false}));
}

}  // namespace
}  // namespace ef
