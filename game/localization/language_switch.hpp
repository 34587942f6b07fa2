#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace ef {

// The system-language switch chooses between the Chinese and the English variant
// of a text or picture.
enum class Language { English = 0, Chinese = 1 };

// What the Chinese/English switch components share.
class LanguageVariant {
 public:
  // Some Chinese variants were entered as a single character or a short word; the
  // table gives the wording the game shows for them (replaced in order).
  static std::string ChineseFixUp(std::string chinese);
  // The variant for `language`, with every backslash-n pair and every "*" as a line break.
  static std::string TextFor(Language language, const std::string& chinese, const std::string& english);
};

// The system-language switch: decided once per process from the device's language,
// and kept across scene loads. A second one, in a later scene, removes itself.
class LanguageManager : public Component {
 public:
  static inline PerEngine<Language> mLanguage{Language::English};
  static inline PerEngine<bool> isLoad{false};

  void Awake() override;
  // Shows the variant of mLanguage on every switch component, hidden ones too.
  void ChangLanguge();
};

// A UI text with a Chinese and an English variant, following the system language.
class LanguageTextComponent : public Component {
 public:
  Ref<Text> mText;
  std::string ChineseText;
  std::string EnglishText;

  void OnEnable() override;
  void ChangLanguage(Language language);
};

// A label variant of LanguageTextComponent that scenes use on button captions; it
// behaves the same way, fix-up table included.
class LangugaeLabelComponent : public LanguageTextComponent {};

// A world-space text with a Chinese and an English variant, following the system language.
class LanguageTextMeshComponent : public Component {
 public:
  Ref<TextMesh> mText;
  std::string ChineseText;
  std::string EnglishText;

  void OnEnable() override;
  void ChangLanguage(Language language);
};

// A UI picture with a Chinese and an English variant, set by the system-language switch.
class LanguageImageComponent : public Component {
 public:
  Ref<Image> mImage;
  std::string ChineseSprite;
  std::string EnglishSprite;

  void ChangLanguage(Language language);
};

}  // namespace ef
