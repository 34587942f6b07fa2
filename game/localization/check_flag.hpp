#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_traits.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/language_subscription.hpp"

namespace ef {

// One language of the flag list: its code, its name in its own words and its flag.
struct Flags {
  std::string flagName;
  std::string flagLang;
  std::string flagSprite;
};

// The flag and name of the selected language.
class CheckFlag : public Component {
 public:
  std::vector<Flags> flags;
  Ref<Image> image;
  Ref<Text> textLang;

  void Awake() override;
  void Start() override;
  void OnEnable() override { UpdateFlag(); }
  void OnDestroy() override { subscription_.Cancel(); }
  void UpdateFlag();

 private:
  LanguageSubscription subscription_;
};

// Scene data: {"flagName": "TR", "flagLang": "Türkçe", "flagSprite": "flags/TR"}.
template <>
struct FieldTraits<Flags> : FieldTraitsBase<Flags> {
  static const char* Kind() { return "flags"; }
  static std::string Load(const nlohmann::json& j, Flags& v, LoadContext& ctx);
  static nlohmann::json Dump(const Flags& v) {
    return {{"flagName", v.flagName}, {"flagLang", v.flagLang}, {"flagSprite", v.flagSprite}};
  }
};

}  // namespace ef
