/*
 * Trades a watched video for one step forward in a saved level range. NextGameAD stores the level
 * and clears the grant, EasyY asks for the video, and its callback sets ADYN and calls
 * NextGameADNr, which saves the step and swaps the popups. LVL1 and ADYN carry the state between
 * these calls, so NextGameAD has to come before EasyY.
 */
#include "game/ads/easy_iconshow3.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/ad_notices.hpp"

namespace ef {
namespace {

// The build list's ranges: normal levels 2..21, easy levels 22..51. An unlock never
// goes past the last level of its range.
constexpr int kLastNormal = 21, kLastEasy = 51;

void Show(Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

// The step starts from the saved value, not from LVL1. With nothing saved under the easy key, the
// fallback 21 gives 22, the first easy level; a saved 51 stays 51.
void Advance(const char* key, int fallback, int last) {
  int next = std::min(Settings::GetInt(key, fallback) + 1, last);
  Settings::SetInt(key, next);
  LogDebug(" Next level [{}] {}", key, next);
  Settings::Save();
}

}  // namespace

void EasyIconshow3::NextGameAD(int level) {
  LVL1 = level;
  ADYN = false;
  AdBridge::ShowNative("101");
}

void EasyIconshow3::EasyY() {
  Ref<EasyIconshow3> self(this);
  AdBridge::ShowVideo("unlock", [self](bool watched) {
    if (!watched) {
      AdBridge::ShowAlert(AdNotices::UnlockFailed());
      return;
    }
    AdBridge::ShowAlert(AdNotices::UnlockDone());
    // The alert above needs no component, so the player gets it even if the dialog was destroyed
    // during the video.
    if (!self) return;
    self->ADYN = true;
    self->NextGameADNr();
  });
  Show(EasyYN, false);
}

void EasyIconshow3::EasyN() {
  Show(EasyYN, false);
  AdBridge::ShowNative("105");
}

void EasyIconshow3::NextGameADNr() {
  LogDebug("LVL={}", LVL1);
  LogDebug("buildIndex={}", LVL1);
  if (!ADYN) return;
  // LVL1 only picks which saved counter moves: 5 moves the normal one, 30 the easy one.
  if (LVL1 >= 1 && LVL1 <= 21)
    Advance("saveScence", 1, kLastNormal);
  else if (LVL1 >= 22 && LVL1 <= 50)
    Advance("saveScenceEasy", 21, kLastEasy);
  Show(popEasy, false);
  Show(popNormal, false);
  Show(popHard, false);
  Show(popMapSL, true);
  // The grant is used up here, so one video pays for one step.
  ADYN = false;
}

void EasyIconshow3::Easyicon1() {
  for (auto* m : FindObjectsOfType<EasyIconshow>(true)) m->gameObject()->SetActive(true);
  for (auto* m : FindObjectsOfType<EasyIconshow1>(true)) m->gameObject()->SetActive(false);
}

void EasyIconshow3::Easyicon2() { Easyicon1(); }

EF_COMPONENT(EasyIconshow3) {
  t.Field("EasyYN", &EasyIconshow3::EasyYN)
      .Field("LVL1", &EasyIconshow3::LVL1)
      .Field("ADYN", &EasyIconshow3::ADYN)
      .Field("popEasy", &EasyIconshow3::popEasy)
      .Field("popNormal", &EasyIconshow3::popNormal)
      .Field("popHard", &EasyIconshow3::popHard)
      .Field("popMapSL", &EasyIconshow3::popMapSL)
      .Op("NextGameAD", &EasyIconshow3::NextGameAD)
      .Op("EasyY", &EasyIconshow3::EasyY)
      .Op("EasyN", &EasyIconshow3::EasyN)
      .Op("Easyicon1", &EasyIconshow3::Easyicon1)
      .Op("Easyicon2", &EasyIconshow3::Easyicon2);
}

EF_COMPONENT(EasyIconshow) {}
EF_COMPONENT(EasyIconshow1) {}

}  // namespace ef
