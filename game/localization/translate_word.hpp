#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/change_localization.hpp"
#include "game/localization/language_subscription.hpp"

namespace ef {

// Puts a UI text into the selected language. The text is found once among the
// lines of the base file; from then on its line index is remembered, so the text
// keeps following later changes although it no longer shows the base wording.
class TranslateWord : public Component {
 public:
  // Process-wide translation tables, shared by every text and by the lookup.
  static inline PerEngine<std::string> getLang;                   // code of the file loaded as current
  static inline PerEngine<std::optional<std::string>> word;       // the base file once loaded
  static inline PerEngine<std::vector<std::string>> baseLang;     // its entries
  static inline PerEngine<std::vector<std::string>> currentLang;  // entries of "Langs/" + getLang
  static inline PerEngine<Ref<ChangeLocalization>> changeLanguage;

  Ref<Text> myText;
  int indice = -1;

  // The current-language form of the first base entry that contains `text`; the
  // text itself when no entry does, or while no table is loaded.
  static std::string GetWordTranslated(std::string text);

  // Reads "Langs/USA"; false (logged) when it cannot.
  static bool LoadBaseTable();
  // Reads "Langs/" + code as the current table; a code that is unsafe or has no
  // file leaves the table and getLang as they were (logged).
  static bool LoadCurrentTable(const std::string& code);
  // The translation of a shown text: nullopt when it stays as it is. `index` is the
  // remembered base line, found on first use.
  static std::optional<std::string> Translate(const std::string& shown, int& index);
  // Turns every backslash-n pair into a line break.
  static std::string WithLineBreaks(std::string text);
  // The language selector of the open scene (hidden ones too), looked up once per scene.
  static ChangeLocalization* FindSelector();
  // Makes the current table the saved language's, unless it already is.
  static void FollowSelectedLanguage();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void ChangeLanguage();

 private:
  LanguageSubscription subscription_;
};

}  // namespace ef
