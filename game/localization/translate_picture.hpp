#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/ui/image.hpp"
#include "game/localization/language_subscription.hpp"

namespace ef {

// Swaps a picture for the one of the selected language: the first of `locations`
// whose file name holds the language code, compared without case.
class TranslatePicture : public Component {
 public:
  Ref<Image> image;
  std::vector<std::string> locations;

  void Awake() override;
  void Start() override;
  void OnEnable() override { UpdatePicture(); }
  void OnDestroy() override { subscription_.Cancel(); }
  void UpdatePicture();

 private:
  LanguageSubscription subscription_;
};

}  // namespace ef
