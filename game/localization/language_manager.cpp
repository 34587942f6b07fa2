/*
 * Decides between Chinese and English from the device language and pushes the choice to the switch
 * components. Awake only stores the choice in mLanguage; the text components read it when they are
 * enabled, while images change only when ChangLanguge runs.
 */
#include "game/localization/language_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/platform/system_language.hpp"
#include "game/localization/language_image_component.hpp"
#include "game/localization/language_text_component.hpp"
#include "game/localization/language_text_mesh_component.hpp"

namespace ef {
namespace {

bool IsChinese(SystemLanguage language) {
  return language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified ||
         language == SystemLanguage::ChineseTraditional;
}

}  // namespace

void LanguageManager::Awake() {
  // The early return keeps a later instance from deciding the language again; isLoad is static, so
  // it outlives the scene that set it.
  if (isLoad) {
    Destroy(gameObject());
    return;
  }
  isLoad = true;
  DontDestroyOnLoad(gameObject());
  mLanguage = IsChinese(GetSystemLanguage()) ? Language::Chinese : Language::English;
}

void LanguageManager::ChangLanguge() {
  LogDebug("{}=======================", mLanguage == Language::Chinese ? "Chinese" : "English");
  for (auto* c : FindObjectsOfType<LanguageImageComponent>(true)) c->ChangLanguage(mLanguage);
  // Labels are text components too, so they switch with the texts.
  for (auto* c : FindObjectsOfType<LanguageTextComponent>(true)) c->ChangLanguage(mLanguage);
  for (auto* c : FindObjectsOfType<LanguageTextMeshComponent>(true)) c->ChangLanguage(mLanguage);
}

// With isLoad false again, the next Awake counts as the first and asks the device once more.
EF_STATIC_RESET {
  LanguageManager::mLanguage = Language::English;
  LanguageManager::isLoad = false;
}

EF_COMPONENT(LanguageManager) { t.Op("ChangLanguge", &LanguageManager::ChangLanguge); }

}  // namespace ef
