/*
 * Turns the user's locale setting into one of the languages the game tells apart. LocaleName picks
 * the deciding environment variable, FromLocale cuts the string into a language and its remaining
 * tags, and Chinese goes on to ChineseVariant for its script. The environment is read again on
 * each Language call.
 */
#include "engine/platform/environment_language.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace ef {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
  // parameter.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Chinese locales name a script (Hans, Hant), a region whose script is known, or neither.
SystemLanguage ChineseVariant(std::string_view rest) {
  std::string tags = Lower(rest);
  // Compares whole tags between separators, so a longer tag that merely contains the letters does
  // not match. "hant-cn" is tried as "hant", then "cn"; an empty rest gives one empty tag and
  // ends.
  auto has = [&](std::string_view tag) {
    for (size_t start = 0; start <= tags.size();) {
      size_t end = tags.find_first_of("_-", start);
      if (end == std::string::npos) end = tags.size();
      if (std::string_view(tags).substr(start, end - start) == tag) return true;
      start = end + 1;
    }
    return false;
  };
  // The script, when named, outranks the region: "zh-Hant-CN" is traditional.
  if (has("hans")) return SystemLanguage::ChineseSimplified;
  if (has("hant")) return SystemLanguage::ChineseTraditional;
  if (has("cn") || has("sg")) return SystemLanguage::ChineseSimplified;
  if (has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
  return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage EnvironmentLanguage::FromLocale(std::string_view locale) {
  // The codeset (".UTF-8") and modifier ("@euro") say nothing about the language.
  locale = locale.substr(0, locale.find_first_of(".@"));
  // Tested after the cut, so "C.UTF-8" counts as "C" too.
  if (locale.empty() || locale == "C" || locale == "POSIX") return SystemLanguage::Unknown;
  size_t split = locale.find_first_of("_-");
  std::string language = Lower(locale.substr(0, split));
  // Without a separator, split + 1 would wrap round to 0 and pass the language itself off as its
  // tags. "zh_CN" leaves "CN", which gives simplified Chinese.
  std::string_view rest = split == std::string_view::npos ? std::string_view() : locale.substr(split + 1);
  if (language == "zh") return ChineseVariant(rest);
  if (language == "en") return SystemLanguage::English;
  if (language == "tr") return SystemLanguage::Turkish;
  if (language == "pt") return SystemLanguage::Portuguese;
  if (language == "es") return SystemLanguage::Spanish;
  return SystemLanguage::Other;
}

std::string EnvironmentLanguage::LocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return "";
}

SystemLanguage EnvironmentLanguage::Language() const { return FromLocale(LocaleName()); }

}  // namespace ef
