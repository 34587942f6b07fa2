#include "game/online/filter_words.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/resources/assets.hpp"
#include "game/localization/translation_file.hpp"
#include "game/online/online_names.hpp"

namespace ef {
namespace {
// Per engine, like every other static of the game.
PerEngine<bool>& MissingReported() {
  static PerEngine<bool> reported{false};
  return reported;
}
}  // namespace

const std::vector<std::string>& FilterWords::BuiltIn() {
  static const std::vector<std::string> list = {"fuck", "shit",   "bitch", "cunt",   "dick",
                                                "cock", "pussy",  "whore", "slut",   "bastard",
                                                "nazi", "hitler", "rape",  "nigger", "faggot"};
  return list;
}

std::string FilterWords::Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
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
    // Every menu load starts a filter: one line in the log is enough.
    if (!MissingReported().Value())
      LogError("word filter: the resource \"{}\" cannot be read; only the built-in words are checked",
               kResource);
    MissingReported().Value() = true;
    return;
  }
  words = *text;
  filterWords = TranslationFile::SplitLines(words);
}

// Entries are compared in the text's own normal form, so "bad word" in the list
// still matches. An entry shorter than two characters (the empty line after the
// file's last line break, a stray letter) would match nearly everything: it is
// passed over and the words after it still count.
bool FilterWords::CheckWord(const std::string& text) const {
  if (text.empty()) return false;
  const std::string normalised = Normalise(text);
  for (const auto* list : {&BuiltIn(), &filterWords})
    for (const auto& entry : *list) {
      const std::string word = Normalise(entry);
      if (names::CharacterCount(word) < 2) continue;
      if (normalised.find(word) != std::string::npos) return true;
    }
  return false;
}

FilterWords* FilterWords::Find() { return FindObjectOfType<FilterWords>(true); }

EF_STATIC_RESET(FilterWords) { MissingReported().Value() = false; }

EF_COMPONENT(FilterWords) {
  t.Field("words", &FilterWords::words).Field("filterWords", &FilterWords::filterWords);
}

}  // namespace ef
