#include "game/online/filter_words.hpp"

#include <cctype>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/resources/assets.hpp"
#include "game/localization/translation_file.hpp"
#include "game/online/online_names.hpp"

namespace ef {

const std::vector<std::string>& FilterWords::BuiltIn() {
  static const std::vector<std::string> list = {"fuck", "shit",   "bitch", "cunt",   "dick",
                                                "cock", "pussy",  "whore", "slut",   "bastard",
                                                "nazi", "hitler", "rape",  "nigger", "faggot"};
  return list;
}

std::string FilterWords::Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x80)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string FilterWords::Normalise(const std::string& text) {
  std::string out;
  for (char c : Lower(text))
    if (c != ' ' && c != '_' && c != '*') out.push_back(c);
  return out;
}

void FilterWords::Start() {
  auto text = LoadTextResource(kResource);
  if (!text) {
    LogError("word filter: the resource \"{}\" cannot be read; only the built-in words are checked",
             kResource);
    return;
  }
  words = *text;
  filterWords = TranslationFile::SplitLines(words);
}

// The first entry found decides: an entry of one character (or none, such as the
// empty line after the file's last line break) allows the text, so such entries
// never block anything and end the search.
bool FilterWords::CheckWord(const std::string& text) const {
  if (text.empty()) return false;
  const std::string normalised = Normalise(text);
  for (const auto* list : {&BuiltIn(), &filterWords})
    for (const auto& entry : *list)
      if (normalised.find(Lower(entry)) != std::string::npos) return names::CharacterCount(entry) > 1;
  return false;
}

FilterWords* FilterWords::Find() { return FindObjectOfType<FilterWords>(true); }

EF_COMPONENT(FilterWords) {
  t.Field("words", &FilterWords::words).Field("filterWords", &FilterWords::filterWords);
}

}  // namespace ef
