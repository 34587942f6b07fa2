#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/language.hpp"

namespace ef {

// A UI text with a Chinese and an English variant, following the system language.
class LanguageTextComponent : public Component {
 public:
  Ref<Text> mText;
  std::string ChineseText;
  std::string EnglishText;

  void OnEnable() override;
  void ChangLanguage(Language language);
};

}  // namespace ef
