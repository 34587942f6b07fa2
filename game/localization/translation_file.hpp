#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ef {

// The line format of the translation files under Resources/Langs/. Line i of every
// language file translates line i of the base file "Langs/USA"; each line reads
// key=text, and only the text is shown.
class TranslationFile {
 public:
  static constexpr const char* kBaseCode = "USA";

  // Lines end at CR LF, CR or LF; empty lines, the one after a final line break
  // included, are entries too, so every file keeps its positions.
  static std::vector<std::string> SplitLines(std::string_view text);
  // What is shown: everything after the first "=", with every other "=" removed.
  // A line without "=" is shown as it is.
  static std::string EntryText(std::string_view line);
  // The name before the first "=" ("" when there is none): only for people and checks.
  static std::string EntryKey(std::string_view line);
  static std::vector<std::string> Parse(std::string_view text);

  // A language code names a file, so it must be a plain name: letters, digits, "_" or "-".
  static bool IsSafeCode(std::string_view code);
  static std::string ResourcePath(std::string_view code) { return "Langs/" + std::string(code); }
  // The entries of "Langs/" + code; nullopt with `error` saying why.
  static std::optional<std::vector<std::string>> Load(const std::string& code, std::string& error);
};

}  // namespace ef
