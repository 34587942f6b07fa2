#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace ef {

// The language selector of the language screen: the buttons store a code under
// "Language" and every translated text, picture, flag and mark listens to it.
class ChangeLocalization : public Component {
 public:
  // Stored when nothing is saved yet; the scene sets it to the code of a real file.
  std::string defaultLocalization = "English";
  Event<> onChangeLanguage;

  // The saved "Language" code, "" when none is saved.
  static std::string GetCountry();
  void SetLanguage(std::string country);
  void ResetLocalization();
  void ForceDefaultLocalization();

  void Awake() override { ForceDefaultLocalization(); }
};

}  // namespace ef
