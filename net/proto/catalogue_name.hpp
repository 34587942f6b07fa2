#pragma once

#include <cstddef>
#include <string_view>

namespace ef::wire {

// Level, template and object names travel between devices and become file
// paths or object paths there, so only plain catalogue names are accepted:
// letters, digits, '_' and '-'. A template name may join such names with '/'
// ("Net/Diamond"), never with an empty part, "." or "..".
inline constexpr size_t kMaxCatalogueNameBytes = 64;
inline constexpr size_t kMaxTemplateNameBytes = 128;

constexpr bool IsCatalogueCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

constexpr bool IsCatalogueName(std::string_view name) {
  if (name.empty() || name.size() > kMaxCatalogueNameBytes) return false;
  for (char c : name)
    if (!IsCatalogueCharacter(c)) return false;
  return true;
}

constexpr bool IsTemplateName(std::string_view name) {
  if (name.empty() || name.size() > kMaxTemplateNameBytes) return false;
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    if (!IsCatalogueName(name.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace ef::wire
