/*
 * Keeps the room's chosen level as an option index and a name, and starts it once both players are
 * ready. A choice comes from the dropdown or the arrows, passes OptionOpen in ChosenLevel, and
 * reaches the other device through OnSerializeView. Options that are not open carry a translated
 * tag in their text, and lastLangTag remembers its wording so that it can be stripped before a new
 * one is added. Update drives the countdown from the two ready flags of NetworkController, and
 * only the host launches the level.
 */
#include "game/online/choose_level.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/localization/language_switch.hpp"
#include "game/localization/translate_word.hpp"
#include "game/online/network_controller.hpp"
#include "game/online/room_protocol.hpp"
#include "game/state/level_order.hpp"
#include "net/client/net_system.hpp"

namespace ef {
namespace {

// Option v is the level at build index v + 2 in every range.
constexpr int kBuildIndexOfOption = 2;

std::string Tr(const std::string& english) { return TranslateWord::GetWordTranslated(english); }

void RemoveAll(std::string& text, const std::string& part) {
  // An empty part would be found at every position and erase nothing, so the loop below would
  // never end.
  if (part.empty()) return;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
}

}  // namespace

void ChooseLevel::Awake() {
  instance = this;
  lastLangTag = Tr("[not finish]");
  if (dropdown) {
    // The listener holds a Ref instead of a bare this, so a change reported after the component is
    // gone does nothing.
    Ref<ChooseLevel> self(this);
    dropdown->onValueChanged.AddListener([self](int v) {
      if (self) self->ChosenLevel(v);
    });
  }
}

void ChooseLevel::OnDestroy() {
  if (instance.Value() == this) instance = nullptr;
}

void ChooseLevel::Start() {
  // Whatever the scene stored in indice and levelName is replaced: each start begins at option 20,
  // which is build index 22.
  indice = kFirstEasyOption;
  levelName = NameOf(indice);
  if (dropdown) dropdown->SetValueWithoutNotify(indice);
}

bool ChooseLevel::Host() const {
  auto* net = net::NetSystem::Find();
  return net && net->Client().IsHost();
}

std::string ChooseLevel::NameOf(int v) const {
  if (v < 0 || v >= static_cast<int>(listLevelName.size())) return "";
  const std::string& entry = listLevelName[v];
  // Cuts the entry at its first '[': "lv05[x]" gives "lv05", and an entry without a bracket comes
  // back whole because substr accepts npos as the length.
  return entry.substr(0, entry.find('['));
}

void ChooseLevel::OnEnable() {
  if (dropdown && dropdown->captionText) {
    std::string caption = dropdown->captionText->text;
    RemoveAll(caption, lastLangTag);
    dropdown->captionText->text = caption + Tr("[not finish]");
  }
  ListDropDownLevels();
}

void ChooseLevel::RemoveTags() {
  LogDebug("trying remove {}", lastLangTag);
  if (!dropdown) return;
  for (std::string& option : dropdown->options) RemoveAll(option, lastLangTag);
}

// The list offers what the menu offers: a level opens once the one before it is won
// (the first of each mode from the start, normal mode once it is open), a
// purchasable level once bought; a level whose scene is not made yet never opens.
bool ChooseLevel::OptionOpen(int v) {
  if (v < 0 || v >= kOptions) return false;
  return LevelOrder::IsOpen(v + kBuildIndexOfOption);
}

void ChooseLevel::ListDropDownLevels() {
  // The old tags must go while lastLangTag still holds their wording; after a language change the
  // new tag would not match them, and they would stay in the list.
  RemoveTags();
  const std::string tag = Tr("[not finish]");
  lastLangTag = tag;
  if (!dropdown) return;
  auto& options = dropdown->options;
  // The list is built from the level names when the scene gives no texts of its own.
  if (options.empty())
    for (int v = 0; v < static_cast<int>(listLevelName.size()); ++v) options.push_back(NameOf(v));
  for (int v = 0; v < static_cast<int>(options.size()); ++v) {
    // Removing a tag leaves the space that stood before it. Trimming turns "lv05 " back into
    // "lv05", so repeated calls do not pile up spaces.
    std::string& option = options[v];
    while (!option.empty() && option.back() == ' ') option.pop_back();
    if (!OptionOpen(v)) option += " " + tag;
  }
  dropdown->RefreshShownValue();
}

bool ChooseLevel::IsLevelAvaliable(std::string name) const {
  // The settings key is the name without tag and spaces, so "lv05 [not finish]" is looked up as
  // "lv05"; only a stored 1 counts as available.
  RemoveAll(name, Tr("[not finish]"));
  std::erase(name, ' ');
  return Settings::GetInt(name) == 1;
}

void ChooseLevel::ChosenLevel(int value) {
  if (!OptionOpen(value) || NameOf(value).empty()) {
    // The dropdown may already show the refused option, so it is set back to the choice that still
    // holds.
    if (dropdown) dropdown->SetValueWithoutNotify(indice);
    return;
  }
  levelName = NameOf(value);
  indice = value;
  // A choice made with the arrows has not moved the dropdown yet. Setting it without notice keeps
  // this method from being called again.
  if (dropdown) dropdown->SetValueWithoutNotify(value);
}

void ChooseLevel::Step(int direction) {
  if (!Host()) return;
  // Skips options that are not open: from 20, with 21 closed and 22 open, a step of 1 picks 22. If
  // none is open up to the end of the range, the choice stays. The direction must be 1 or -1,
  // since 0 would never advance.
  for (int v = indice + direction; v >= 0 && v < kOptions; v += direction)
    if (OptionOpen(v)) return ChosenLevel(v);
}

void ChooseLevel::PreviousLevel() { Step(-1); }
void ChooseLevel::NextLevel() { Step(1); }

void ChooseLevel::IsReady() {
  if (NetworkController* controller = NetworkController::instance) controller->IsReady();
}

void ChooseLevel::AnotherPlayerIsReady() {
  NetworkController* controller = NetworkController::instance;
  if (!anotherIsReady || !controller) return;
  // isReady belongs to the player who is not the host and isReadyMaster to the host, so each
  // device shows the flag of the other side.
  anotherIsReady->SetIsOnWithoutNotify(Host() ? controller->isReady : controller->isReadyMaster);
}

void ChooseLevel::ClearToggles() {
  if (myIsReady) myIsReady->SetIsOnWithoutNotify(false);
  if (anotherIsReady) anotherIsReady->SetIsOnWithoutNotify(false);
}

void ChooseLevel::Update() {
  if (mapName && dropdown && indice >= 0 && indice < static_cast<int>(dropdown->options.size())) {
    const std::string label =
        LanguageManager::mLanguage.Value() == Language::Chinese ? "地图选择：" : "MAP SELECTED: ";
    mapName->text = Tr(label) + dropdown->options[indice];
  }
  if (dropdown) dropdown->SetInteractable(Host());
  NetworkController* controller = NetworkController::instance;
  if (controller && controller->isReady && controller->isReadyMaster) {
    // Held at zero so that the text never shows a negative time.
    countdown = std::max(0.f, countdown - Time::deltaTime);
    if (controller->textCountdown)
      controller->textCountdown->text = fmt::format("{:.1f} {}", countdown, Tr("seconds to start"));
    // The countdown stays at zero in later frames while both are ready; go makes sure the launch
    // is asked for only once.
    if (countdown <= 0 && Host() && !go) {
      go = true;
      controller->GoToLevel();
    }
  } else {
    // As soon as either player is not ready, the launch is armed again and the next countdown
    // starts from its full length.
    go = false;
    if (controller && controller->textCountdown) controller->textCountdown->text.clear();
    countdown = countdownTime;
  }
  AnotherPlayerIsReady();
}

// The host's choice; the other device takes the level's name from its own list.
void ChooseLevel::OnSerializeView(net::NetStream& stream) {
  std::string name = levelName;
  int chosen = indice;
  // The exchange works on copies, so a received value touches the members only after the checks
  // below.
  net::Exchange(stream, streams::ChooseLevel, name, chosen);
  if (stream.IsWriting() || Host()) return;
  // Only the range is checked, not OptionOpen: the host's choice is shown even when that level is
  // not open on this device.
  if (chosen < 0 || chosen >= static_cast<int>(listLevelName.size())) {
    LogError("online: the host's level choice {} is not an entry of the list", chosen);
    return;
  }
  indice = chosen;
  levelName = NameOf(chosen);
  if (dropdown) {
    dropdown->SetValueWithoutNotify(chosen);
    dropdown->SetInteractable(false);
  }
}

EF_STATIC_RESET(ChooseLevel) { ChooseLevel::instance = nullptr; }

EF_COMPONENT(ChooseLevel) {
  t.Field("levelName", &ChooseLevel::levelName)
      .Field("mapName", &ChooseLevel::mapName)
      .Required()
      .Field("dropdown", &ChooseLevel::dropdown)
      .Required()
      .Field("indice", &ChooseLevel::indice)
      .Field("listLevelName", &ChooseLevel::listLevelName)
      .Field("myIsReady", &ChooseLevel::myIsReady)
      .Required()
      .Field("anotherIsReady", &ChooseLevel::anotherIsReady)
      .Required()
      .Field("countdownTime", &ChooseLevel::countdownTime)
      .Field("countdown", &ChooseLevel::countdown)
      .Field("go", &ChooseLevel::go)
      .Field("lastLangTag", &ChooseLevel::lastLangTag)
      .Op("ChosenLevel", &ChooseLevel::ChosenLevel)
      .Op("PreviousLevel", &ChooseLevel::PreviousLevel)
      .Op("NextLevel", &ChooseLevel::NextLevel)
      .Op("IsReady", &ChooseLevel::IsReady);
}

}  // namespace ef
