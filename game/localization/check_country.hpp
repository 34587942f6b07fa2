#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "game/localization/language_subscription.hpp"

namespace ef {

// The mark on a language button, shown while its language is the one whose
// translations are loaded.
class CheckCountry : public Component {
 public:
  std::string countryName;
  Ref<GameObject> check;

  void Start() override;
  void OnEnable() override { Check(); }
  void OnDestroy() override { subscription_.Cancel(); }
  void Check();

 private:
  LanguageSubscription subscription_;
};

}  // namespace ef
