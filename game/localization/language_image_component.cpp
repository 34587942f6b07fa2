/*
 * Puts the Chinese or the English sprite on an image when LanguageManager::ChangLanguge hands it a
 * language; enabling the component does not by itself change the picture.
 */
#include "game/localization/language_image_component.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"

namespace ef {

void LanguageImageComponent::ChangLanguage(Language language) {
  // Looked up on first use and then kept.
  if (!mImage) mImage = gameObject()->GetComponent<Image>();
  if (!mImage) return;
  mImage->sprite = language == Language::Chinese ? ChineseSprite : EnglishSprite;
}

EF_COMPONENT(LanguageImageComponent) {
  t.Field("mImage", &LanguageImageComponent::mImage)
      .Field("ChineseSprite", &LanguageImageComponent::ChineseSprite)
      .Field("EnglishSprite", &LanguageImageComponent::EnglishSprite);
}

}  // namespace ef
