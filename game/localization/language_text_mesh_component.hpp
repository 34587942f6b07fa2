#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/localization/language.hpp"

namespace ef {

// A world-space text with a Chinese and an English variant, following the system language.
class LanguageTextMeshComponent : public Component {
 public:
  Ref<TextMesh> mText;
  std::string ChineseText;
  std::string EnglishText;

  void OnEnable() override;
  void ChangLanguage(Language language);
};

}  // namespace ef
