/*
 * Shows the Chinese or English variant on a UI text, on enabling and whenever
 * LanguageManager::ChangLanguge runs.
 */
#include "game/localization/language_text_component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "game/localization/language_manager.hpp"
#include "game/localization/language_variant.hpp"

namespace ef {

void LanguageTextComponent::OnEnable() {
  // Must come before ChangLanguage, which reads the field. Enabling again is harmless, because no
  // corrected wording is a key of the table.
  ChineseText = LanguageVariant::ChineseFixUp(ChineseText);
  ChangLanguage(LanguageManager::mLanguage);
}

void LanguageTextComponent::ChangLanguage(Language language) {
  // Finds the text on the same object if the scene set none.
  if (!mText) mText = gameObject()->GetComponent<Text>();
  if (!mText) return;
  mText->text = LanguageVariant::TextFor(language, ChineseText, EnglishText);
}

EF_COMPONENT(LanguageTextComponent) {
  t.Field("mText", &LanguageTextComponent::mText)
      .Field("ChineseText", &LanguageTextComponent::ChineseText)
      .Field("EnglishText", &LanguageTextComponent::EnglishText);
}

}  // namespace ef
