#include "game/localization/check_country.hpp"

#include "engine/core/registration.hpp"
#include "game/localization/translate_word.hpp"

namespace ef {

void CheckCountry::Start() {
  if (auto* selector = TranslateWord::FindSelector()) subscription_.Subscribe(*selector, [this] { Check(); });
}

void CheckCountry::Check() {
  // The texts reload the table on the same notification, possibly after this mark
  // hears it; catching up first keeps the mark and the texts on one language.
  TranslateWord::FollowSelectedLanguage();
  if (check) check->SetActive(countryName == TranslateWord::getLang);
}

EF_COMPONENT(CheckCountry) {
  t.Field("countryName", &CheckCountry::countryName)
      .Field("check", &CheckCountry::check)
      .Op("Check", &CheckCountry::Check);
}

}  // namespace ef
