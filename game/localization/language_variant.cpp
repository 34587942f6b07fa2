/*
 * Prepares the wording for the switch components: one function corrects short Chinese entries, the
 * other picks a variant and turns its break marks into line breaks.
 */
#include "game/localization/language_variant.hpp"

#include <array>
#include <utility>

namespace ef {
namespace {

// TextArr → TextArr2.
constexpr std::array<std::pair<const char*, const char*>, 6> kChineseFixUps{{
    {"对", "确定"},
    {"不", "取消"},
    {"加载", "加载中"},
    {"戏", "开始"},
    {"附件", "配件"},
    {"范围", "开始射击"},
}};

}  // namespace

// Only an exact match is replaced, so "不" becomes "取消" but a longer text containing it does not.
std::string LanguageVariant::ChineseFixUp(std::string chinese) {
  for (const auto& [from, to] : kChineseFixUps)
    if (chinese == from) chinese = to;
  return chinese;
}

std::string LanguageVariant::TextFor(Language language, const std::string& chinese,
                                     const std::string& english) {
  const std::string& chosen = language == Language::Chinese ? chinese : english;
  std::string out;
  out.reserve(chosen.size());
  for (size_t i = 0; i < chosen.size(); ++i) {
    // A backslash followed by anything but n, or by nothing, falls to the else branch and stays.
    if (chosen[i] == '\\' && i + 1 < chosen.size() && chosen[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += chosen[i] == '*' ? '\n' : chosen[i];
    }
  }
  return out;
}

}  // namespace ef
