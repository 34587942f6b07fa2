/*
 * Turns a language code into the list of texts shown for that language. Load checks the code,
 * reads the resource it names, requires UTF-8 and hands the text to Parse, which splits it into
 * lines and cuts each one down to its text. No step drops a line, because an entry is matched
 * between languages by its position.
 */
#include "game/localization/translation_file.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/resources/assets.hpp"

namespace ef {

std::vector<std::string> TranslationFile::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // Steps over the LF of a CR LF pair so that the pair counts as one break. "a\r\nb" gives "a"
    // and "b"; counting two breaks would put an empty entry between them and shift every later
    // position.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

std::string TranslationFile::EntryText(std::string_view line) {
  size_t eq = line.find('=');
  std::string text(eq == std::string_view::npos ? line : line.substr(eq + 1));
  // For "a=b=c" the first "=" ends the key, leaving "b=c", and this step makes it "bc".
  std::erase(text, '=');
  return text;
}

std::string TranslationFile::EntryKey(std::string_view line) {
  size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string() : std::string(line.substr(0, eq));
}

std::vector<std::string> TranslationFile::Parse(std::string_view text) {
  auto lines = SplitLines(text);
  for (auto& line : lines) line = EntryText(line);
  return lines;
}

bool TranslationFile::IsSafeCode(std::string_view code) {
  auto plain = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  };
  return !code.empty() && std::all_of(code.begin(), code.end(), plain);
}

std::optional<std::vector<std::string>> TranslationFile::Load(const std::string& code, std::string& error) {
  if (!IsSafeCode(code)) {
    error = fmt::format("language code \"{}\" is not a plain name (letters, digits, \"_\" or \"-\")", code);
    return std::nullopt;
  }
  auto text = LoadTextResource(ResourcePath(code));
  if (!text) {
    error = fmt::format("{}: no translation file under {}", ResourcePath(code),
                        (AssetRoot() / "Resources").string());
    return std::nullopt;
  }
  // Shown on screen and in the headless state dump, which both need good text.
  if (size_t bad = FirstNonUtf8(*text); bad != std::string::npos) {
    size_t line = 1 + std::count(text->begin(), text->begin() + static_cast<std::ptrdiff_t>(bad), '\n');
    error = fmt::format("{}:{}: not UTF-8 text (byte {})", ResourcePath(code), line, bad);
    return std::nullopt;
  }
  return Parse(*text);
}

}  // namespace ef
