/*
 * Loads the translation files into shared tables and moves texts from the base wording to the
 * selected language. ChangeLanguage first calls FollowSelectedLanguage to bring the tables in line
 * with the selected code, then Translate to fetch the entry for its text. An index found in
 * baseLang is used directly in currentLang, so the files must keep the same line order.
 */
#include "game/localization/translate_word.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/resources/assets.hpp"
#include "game/localization/translation_file.hpp"

namespace ef {
namespace {

// A failing file is reported once, not once per text that asks for it, until a load
// of the same table succeeds.
std::string lastBaseFailure, lastCurrentFailure;

// Remembers only the latest message, so a different error is logged at once; a successful load
// clears it and lets the same error be reported again.
void LogLoadFailure(std::string& last, const std::string& error) {
  if (error == last) return;
  last = error;
  LogErrorLine(error);
}

std::string WithoutLineEnds(std::string text) {
  std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
  return text;
}

}  // namespace

// Sets word only after both checks pass. After a failure it stays empty, so the next
// FollowSelectedLanguage call tries the file again.
bool TranslateWord::LoadBaseTable() {
  std::string path = TranslationFile::ResourcePath(TranslationFile::kBaseCode);
  auto text = LoadTextResource(path);
  if (!text) {
    LogLoadFailure(lastBaseFailure, path + ": the base translation file is missing");
    return false;
  }
  if (size_t bad = FirstNonUtf8(*text); bad != std::string::npos) {
    LogLoadFailure(lastBaseFailure, path + ": not UTF-8 text (byte " + std::to_string(bad) + ")");
    return false;
  }
  word = std::move(text);
  baseLang = TranslationFile::Parse(*word);
  lastBaseFailure.clear();
  return true;
}

// Loads into a local first, so a failure leaves the old table and its code together and the texts
// keep a matching pair.
bool TranslateWord::LoadCurrentTable(const std::string& code) {
  std::string error;
  auto lines = TranslationFile::Load(code, error);
  if (!lines) {
    LogLoadFailure(lastCurrentFailure, error);
    return false;
  }
  currentLang = std::move(*lines);
  getLang = code;
  lastCurrentFailure.clear();
  return true;
}

std::string TranslateWord::WithLineBreaks(std::string text) {
  // The search resumes after the inserted break, since two characters have shrunk to one.
  for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
    text.replace(at, 2, "\n");
  return text;
}

std::optional<std::string> TranslateWord::Translate(const std::string& shown, int& index) {
  if (shown.empty()) return std::nullopt;
  // The whole text, without its line ends, must equal a base entry. The index is stored before the
  // current table is consulted, so a text shown while no language is loaded still remembers its
  // line: base entry 3 later reads currentLang[3].
  if (index < 0) {
    std::string plain = WithoutLineEnds(shown);
    const auto& base = baseLang.Value();
    auto found = std::find(base.begin(), base.end(), plain);
    if (found == base.end()) return std::nullopt;
    index = static_cast<int>(found - base.begin());
  }
  // A current file shorter than the base (the line-count test guards against it) keeps the text.
  if (static_cast<size_t>(index) >= currentLang->size()) return std::nullopt;
  return WithLineBreaks(currentLang[index]);
}

std::string TranslateWord::GetWordTranslated(std::string text) {
  // An empty text is part of every line and would take the first one.
  if (text.empty()) return text;
  const auto& base = baseLang.Value();
  const auto& current = currentLang.Value();
  // Unlike Translate this matches parts of entries, and the first hit decides: with base entries
  // "Play again" and "Play", the text "Play" gives current entry 0.
  for (size_t i = 0; i < base.size(); ++i) {
    if (base[i].find(text) == std::string::npos) continue;
    return i < current.size() ? current[i] : text;
  }
  return text;
}

ChangeLocalization* TranslateWord::FindSelector() {
  // A failed search is not remembered, so the next call looks again.
  if (!changeLanguage) changeLanguage = FindObjectOfType<ChangeLocalization>(true);
  return changeLanguage.get();
}

void TranslateWord::FollowSelectedLanguage() {
  // Comes before the check for an empty code, because Translate needs the base entries to find a
  // line even while no language is chosen.
  if (!word) LoadBaseTable();
  std::string code = ChangeLocalization::GetCountry();
  // Until a language is chosen the texts stay in the base language they are written in.
  if (code.empty()) return;
  // Repeated calls with an unchanged code skip the file; the empty check forces a load when there
  // are no entries yet.
  if (code != getLang || currentLang->empty()) LoadCurrentTable(code);
}

void TranslateWord::Awake() {
  if (!myText) myText = gameObject()->GetComponent<Text>();
}

void TranslateWord::Start() {
  if (auto* selector = FindSelector()) subscription_.Subscribe(*selector, [this] { ChangeLanguage(); });
  // Called directly as well, so the text is translated at the start without waiting for a change,
  // even if the scene has no selector.
  ChangeLanguage();
}

void TranslateWord::OnDestroy() { subscription_.Cancel(); }

void TranslateWord::ChangeLanguage() {
  FollowSelectedLanguage();
  if (!myText) return;
  // Passing indice by reference keeps the found line for later changes, when the text no longer
  // shows its base wording.
  if (auto shown = Translate(myText->text, indice)) myText->text = *shown;
}

// An empty word and getLang make the next FollowSelectedLanguage load both tables afresh, and
// clearing the failure texts lets old errors be logged again.
EF_STATIC_RESET(TranslateWord) {
  TranslateWord::getLang->clear();
  TranslateWord::word.Value().reset();
  TranslateWord::baseLang->clear();
  TranslateWord::currentLang->clear();
  TranslateWord::changeLanguage = nullptr;
  lastBaseFailure.clear();
  lastCurrentFailure.clear();
}

EF_COMPONENT(TranslateWord) {
  t.Field("myText", &TranslateWord::myText)
      .Field("indice", &TranslateWord::indice)
      .Op("ChangeLanguage", &TranslateWord::ChangeLanguage);
}

}  // namespace ef
