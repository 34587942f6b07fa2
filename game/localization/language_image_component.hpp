#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/image.hpp"
#include "game/localization/language.hpp"

namespace ef {

// A UI picture with a Chinese and an English variant, set by the system-language switch.
class LanguageImageComponent : public Component {
 public:
  Ref<Image> mImage;
  std::string ChineseSprite;
  std::string EnglishSprite;

  void ChangLanguage(Language language);
};

}  // namespace ef
