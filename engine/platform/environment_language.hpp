#pragma once

#include <string>
#include <string_view>

#include "engine/platform/system_language.hpp"

namespace ef {

// The language of the user's locale, from LC_ALL, then LC_MESSAGES, then LANG:
// the first one set and not empty wins, as the C library decides it.
class EnvironmentLanguage : public SystemLanguageSource {
 public:
  SystemLanguage Language() const override;

  // The locale string that decides, or "" when none is set.
  static std::string LocaleName();
  // "zh_CN.UTF-8", "zh-Hant", "tr_TR@euro", "C" ... to a language.
  static SystemLanguage FromLocale(std::string_view locale);
};

}  // namespace ef
