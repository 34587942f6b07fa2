#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"

namespace ef {

// The entry of `key` in the selected language: the line at the key's position in
// the base file, taken from the current file (the base file while no language is
// chosen); empty when the base file has no such key.
std::string TranslatedEntry(const std::string& key);

// A level's name and one-line hint ("level.<scene>.name", "level.<scene>.hint").
std::string LevelName(const std::string& scene);
std::string LevelHint(const std::string& scene);

// The card that names the level and gives its hint as the level starts, then
// hides itself after `seconds`. It shows nothing for a scene without a name.
class LevelIntroCard : public Component {
 public:
  Ref<Text> title;
  Ref<Text> hint;
  float seconds = 4;

  void Start() override;
  void Update() override;

 private:
  double shownAt_ = 0;
};

}  // namespace ef
