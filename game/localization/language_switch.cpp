/*
 * Chooses between Chinese and English variants and shows them on UI texts, world-space texts and
 * images. LanguageManager::Awake stores the device's choice in mLanguage, and ChangLanguge passes
 * it to each switch component in the scene. Text components also apply it in OnEnable, so texts
 * enabled before that Awake show the default English until ChangLanguge runs or they are enabled
 * again. The wording itself comes from LanguageVariant, which both kinds of text reach through
 * ShowVariant.
 */
#include "game/localization/language_switch.hpp"

#include <array>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/platform/system_language.hpp"

namespace ef {
namespace {

// TextArr → TextArr2.
constexpr std::array<std::pair<const char*, const char*>, 6> kChineseFixUps{{
    {"对", "确定"},
    {"不", "取消"},
    {"加载", "加载中"},
    {"戏", "开始"},
    {"附件", "配件"},
    {"范围", "开始射击"},
}};

// Takes the text of the same object when none is set, and shows the variant of `language` on it.
template <typename Label>
void ShowVariant(Ref<Label>& label, GameObject& owner, Language language, const std::string& chinese,
                 const std::string& english) {
  // The reference is taken by address, so a label found here is stored in the component and not
  // searched for again.
  if (!label) label = owner.GetComponent<Label>();
  if (label) label->text = LanguageVariant::TextFor(language, chinese, english);
}

bool IsChinese(SystemLanguage language) {
  return language == SystemLanguage::Chinese || language == SystemLanguage::ChineseSimplified ||
         language == SystemLanguage::ChineseTraditional;
}

}  // namespace

// Compares the whole string, not parts of it: "加载" becomes "加载中", while a longer sentence
// containing "加载" is untouched. No replacement is itself a key of the table, so applying the
// function twice gives the same result as once; a new pair should keep that property.
std::string LanguageVariant::ChineseFixUp(std::string chinese) {
  for (const auto& [from, to] : kChineseFixUps)
    if (chinese == from) chinese = to;
  return chinese;
}

// Builds the result in one pass. The six characters of a\nb*c, with the backslash and n as two of
// them, give five: a, break, b, break, c. Working byte by byte is fine for UTF-8, since no byte of
// a multi-byte character equals an ASCII one.
std::string LanguageVariant::TextFor(Language language, const std::string& chinese,
                                     const std::string& english) {
  const std::string& chosen = language == Language::Chinese ? chinese : english;
  std::string out;
  out.reserve(chosen.size());
  for (size_t i = 0; i < chosen.size(); ++i) {
    // The bounds test comes before the look at the next character, so a backslash at the very end
    // is copied as it is.
    if (chosen[i] == '\\' && i + 1 < chosen.size() && chosen[i + 1] == 'n') {
      out += '\n';
      // Skips the n, which belongs to the pair just written.
      ++i;
    } else {
      out += chosen[i] == '*' ? '\n' : chosen[i];
    }
  }
  return out;
}

void LanguageManager::Awake() {
  // A later instance leaves before it can touch mLanguage, so the first decision stands.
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

// Both values go back together: isLoad alone would let the next Awake decide, but texts enabled
// before it would still read the old language.
EF_STATIC_RESET(LanguageManager) {
  LanguageManager::mLanguage = Language::English;
  LanguageManager::isLoad = false;
}

EF_COMPONENT(LanguageManager) { t.Op("ChangLanguge", &LanguageManager::ChangLanguge); }

void LanguageTextComponent::OnEnable() {
  // Written back into the field, so later ChangLanguage calls use the corrected wording too.
  ChineseText = LanguageVariant::ChineseFixUp(ChineseText);
  ChangLanguage(LanguageManager::mLanguage);
}

void LanguageTextComponent::ChangLanguage(Language language) {
  ShowVariant(mText, *gameObject(), language, ChineseText, EnglishText);
}

EF_COMPONENT(LanguageTextComponent) {
  t.Field("mText", &LanguageTextComponent::mText)
      .Field("ChineseText", &LanguageTextComponent::ChineseText)
      .Field("EnglishText", &LanguageTextComponent::EnglishText);
}

EF_COMPONENT(LangugaeLabelComponent) { t.Base<LanguageTextComponent>(); }

// The Chinese variant is shown as entered here; the fix-up table is applied only by
// LanguageTextComponent and what derives from it.
void LanguageTextMeshComponent::OnEnable() { ChangLanguage(LanguageManager::mLanguage); }

void LanguageTextMeshComponent::ChangLanguage(Language language) {
  ShowVariant(mText, *gameObject(), language, ChineseText, EnglishText);
}

EF_COMPONENT(LanguageTextMeshComponent) {
  t.Field("mText", &LanguageTextMeshComponent::mText)
      .Field("ChineseText", &LanguageTextMeshComponent::ChineseText)
      .Field("EnglishText", &LanguageTextMeshComponent::EnglishText);
}

void LanguageImageComponent::ChangLanguage(Language language) {
  if (!mImage) mImage = gameObject()->GetComponent<Image>();
  // An object without an Image is skipped, which lets ChangLanguge carry on with the remaining
  // components.
  if (!mImage) return;
  mImage->sprite = language == Language::Chinese ? ChineseSprite : EnglishSprite;
}

EF_COMPONENT(LanguageImageComponent) {
  t.Field("mImage", &LanguageImageComponent::mImage)
      .Field("ChineseSprite", &LanguageImageComponent::ChineseSprite)
      .Field("EnglishSprite", &LanguageImageComponent::EnglishSprite);
}

}  // namespace ef
