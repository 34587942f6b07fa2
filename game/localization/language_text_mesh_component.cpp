/*
 * Shows the Chinese or English variant on a world-space text, on enabling and on
 * LanguageManager::ChangLanguge. Unlike the UI text component it uses ChineseText without the
 * fix-up table.
 */
#include "game/localization/language_text_mesh_component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "game/localization/language_manager.hpp"
#include "game/localization/language_variant.hpp"

namespace ef {

void LanguageTextMeshComponent::OnEnable() { ChangLanguage(LanguageManager::mLanguage); }

void LanguageTextMeshComponent::ChangLanguage(Language language) {
  // A TextMesh set in the scene wins over the one on this object; with neither, nothing is shown.
  if (!mText) mText = gameObject()->GetComponent<TextMesh>();
  if (!mText) return;
  mText->text = LanguageVariant::TextFor(language, ChineseText, EnglishText);
}

EF_COMPONENT(LanguageTextMeshComponent) {
  t.Field("mText", &LanguageTextMeshComponent::mText)
      .Field("ChineseText", &LanguageTextMeshComponent::ChineseText)
      .Field("EnglishText", &LanguageTextMeshComponent::EnglishText);
}

}  // namespace ef
