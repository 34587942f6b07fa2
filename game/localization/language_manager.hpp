#pragma once

#include "engine/core/component.hpp"
#include "engine/core/per_engine.hpp"
#include "game/localization/language.hpp"

namespace ef {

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

}  // namespace ef
