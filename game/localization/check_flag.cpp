/*
 * Shows the flag sprite and the language's own name for the selected language code. Start
 * subscribes UpdateFlag to the selector's change notification, and OnEnable runs it as well, so an
 * object that was disabled during a change catches up when it is enabled again.
 */
#include "game/localization/check_flag.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "game/localization/translate_word.hpp"

namespace ef {

std::string FieldTraits<Flags>::Load(const nlohmann::json& j, Flags& v, LoadContext& ctx) {
  if (!j.is_object()) return "expected an object with flagName, flagLang and flagSprite";
  for (auto [name, field] :
       {std::pair{"flagName", &v.flagName}, {"flagLang", &v.flagLang}, {"flagSprite", &v.flagSprite}}) {
    // A missing key leaves its string as it was; a bad value stops the load, and the error is
    // prefixed with the key, as in "flagLang: ...".
    if (!j.contains(name)) continue;
    if (auto err = FieldTraits<std::string>::Load(j.at(name), *field, ctx); !err.empty())
      return std::string(name) + ": " + err;
  }
  return "";
}

void CheckFlag::Awake() {
  if (!image) image = gameObject()->GetComponent<Image>();
}

void CheckFlag::Start() {
  if (auto* selector = TranslateWord::FindSelector())
    subscription_.Subscribe(*selector, [this] { UpdateFlag(); });
}

void CheckFlag::UpdateFlag() {
  std::string code = ChangeLocalization::GetCountry();
  LogDebug("change flag to {}", code);
  // The first entry whose code matches exactly, case included, wins. Without a match the previous
  // flag and name stay.
  for (const auto& flag : flags) {
    if (flag.flagName != code) continue;
    if (image) image->sprite = flag.flagSprite;
    if (textLang) textLang->text = flag.flagLang;
    return;
  }
}

EF_COMPONENT(CheckFlag) {
  t.Field("flags", &CheckFlag::flags)
      .Field("image", &CheckFlag::image)
      .Field("textLang", &CheckFlag::textLang)
      .Op("UpdateFlag", &CheckFlag::UpdateFlag);
}

}  // namespace ef
