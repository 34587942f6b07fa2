/*
 * Keeps the chosen language code in the settings store, so it is shared by all instances, and
 * raises an event when a language is set.
 */
#include "game/localization/change_localization.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/storage/settings_store.hpp"

namespace ef {
namespace {
constexpr const char* kLanguageKey = "Language";
}

std::string ChangeLocalization::GetCountry() { return Settings::GetString(kLanguageKey); }

void ChangeLocalization::SetLanguage(std::string country) {
  Settings::SetString(kLanguageKey, country);
  // Raised after the store, so a listener calling GetCountry already reads the new code.
  onChangeLanguage.Invoke();
}

void ChangeLocalization::ResetLocalization() {
  // Raises no event and writes no default; the key stays absent until SetLanguage or
  // ForceDefaultLocalization runs.
  Settings::DeleteKey(kLanguageKey);
  LogDebug("Localization deleted. Set New :{}", GetCountry());
}

void ChangeLocalization::ForceDefaultLocalization() {
  // A saved choice wins over the default.
  if (Settings::HasKey(kLanguageKey)) return;
  Settings::SetString(kLanguageKey, defaultLocalization);
  LogDebug("Localization setted :{}", GetCountry());
}

EF_COMPONENT(ChangeLocalization) {
  t.Field("defaultLocalization", &ChangeLocalization::defaultLocalization)
      .Field("onChangeLanguage", &ChangeLocalization::onChangeLanguage)
      .Op("SetLanguage", &ChangeLocalization::SetLanguage)
      .Op("ResetLocalization", &ChangeLocalization::ResetLocalization)
      .Op("ForceDefaultLocalization", &ChangeLocalization::ForceDefaultLocalization);
}

}  // namespace ef
