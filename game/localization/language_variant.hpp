#pragma once

#include <string>

#include "game/localization/language.hpp"

namespace ef {

// What the Chinese/English switch components share.
class LanguageVariant {
 public:
  // Some Chinese variants were entered as a single character or a short word; the
  // table gives the wording the game shows for them (replaced in order).
  static std::string ChineseFixUp(std::string chinese);
  // The variant for `language`, with every backslash-n pair and every "*" as a line break.
  static std::string TextFor(Language language, const std::string& chinese, const std::string& english);
};

}  // namespace ef
