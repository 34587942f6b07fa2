// Any bytes given as a translation file split into entries whose count matches
// the lines, and every entry's text and key come out without crashing. Text that
// passes the UTF-8 check can be written into the JSON state dump.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/resources/assets.hpp"
#include "game/localization/translation_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto lines = ef::TranslationFile::SplitLines(text);
  auto entries = ef::TranslationFile::Parse(text);
  if (entries.size() != lines.size()) std::abort();
  for (const auto& line : lines) {
    auto shown = ef::TranslationFile::EntryText(line);
    if (shown.find('=') != std::string::npos) std::abort();
    (void)ef::TranslationFile::EntryKey(line);
  }
  (void)ef::TranslationFile::IsSafeCode(text);
  if (ef::FirstNonUtf8(text) == std::string_view::npos) {
    try {
      (void)nlohmann::json(std::string(text)).dump();
    } catch (const nlohmann::json::exception&) {
      std::abort();
    }
  }
  return 0;
}
