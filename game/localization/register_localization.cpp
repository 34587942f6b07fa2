/*
 * Registers the localization components with the given registry, along with the resets of the
 * static state that LanguageManager and TranslateWord keep.
 */
#include "game/localization/register_localization.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterLocalization(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, ChangeLocalization);
  EF_REGISTER_COMPONENT(registry, CheckCountry);
  EF_REGISTER_COMPONENT(registry, CheckFlag);
  EF_REGISTER_COMPONENT(registry, LanguageImageComponent);
  EF_REGISTER_COMPONENT(registry, LanguageManager);
  EF_REGISTER_COMPONENT(registry, LanguageTextComponent);
  EF_REGISTER_COMPONENT(registry, LanguageTextMeshComponent);
  EF_REGISTER_COMPONENT(registry, LevelIntroCard);
  EF_REGISTER_COMPONENT(registry, LangugaeLabelComponent);
  EF_REGISTER_COMPONENT(registry, TranslatePicture);
  EF_REGISTER_COMPONENT(registry, TranslateWord);
  // Both classes hold static members that outlive their components, so their EF_STATIC_RESET
  // blocks are registered separately from the component types.
  EF_REGISTER_STATIC_RESET(LanguageManager);
  EF_REGISTER_STATIC_RESET(TranslateWord);
}

}  // namespace ef
