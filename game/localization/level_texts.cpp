/*
 * Looks up translations by key instead of by shown wording, and fills the level's intro card with
 * them. The card asks for the active scene's name and hint in Start, then Update counts the time
 * until it hides.
 */
#include "game/localization/level_texts.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "game/localization/translate_word.hpp"
#include "game/localization/translation_file.hpp"

namespace ef {

std::string TranslatedEntry(const std::string& key) {
  TranslateWord::FollowSelectedLanguage();
  if (!TranslateWord::word.Value()) return "";
  // Keys live only in the raw base file; every language keeps the same line order.
  auto lines = TranslationFile::SplitLines(*TranslateWord::word.Value());
  const auto& current = TranslateWord::currentLang.Value();
  const auto& base = TranslateWord::baseLang.Value();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (TranslationFile::EntryKey(lines[i]) != key) continue;
    const auto& table = i < current.size() ? current : base;
    return i < table.size() ? TranslateWord::WithLineBreaks(table[i]) : "";
  }
  return "";
}

std::string LevelName(const std::string& scene) { return TranslatedEntry("level." + scene + ".name"); }
std::string LevelHint(const std::string& scene) { return TranslatedEntry("level." + scene + ".hint"); }

void LevelIntroCard::Start() {
  std::string scene = SceneManager::GetActiveScene().name, name = LevelName(scene);
  // A scene without a name hides the card before any text is set.
  if (name.empty()) {
    gameObject()->SetActive(false);
    return;
  }
  if (title) title->text = name;
  if (hint) hint->text = LevelHint(scene);
  shownAt_ = Time::time;
}

void LevelIntroCard::Update() {
  // A card started at time 10 with the default 4 seconds hides in the first update at 14 or later.
  if (Time::time - shownAt_ >= seconds) gameObject()->SetActive(false);
}

EF_COMPONENT(LevelIntroCard) {
  t.Field("title", &LevelIntroCard::title)
      .Field("hint", &LevelIntroCard::hint)
      .Field("seconds", &LevelIntroCard::seconds);
}

}  // namespace ef
