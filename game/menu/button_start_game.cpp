/*
 * Runs a main menu in which page numbers and popups decide what is visible and saved progress
 * decides which level buttons are open. Start resets the pages, the time scale and the back-key
 * state, then opens buttons from the settings. The page handlers change only numbers, which Update
 * turns into visible objects every frame. `Bg` tells the back key whether to quit or to close
 * popups: btnPlay clears it, and buttonOK or the back key itself sets it again.
 */
#include "game/menu/button_start_game.hpp"

#include <algorithm>

#include "engine/audio/audio_manager.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/ad_empty.hpp"
#include "game/state/is_multiplayer.hpp"

namespace ef {
namespace {

// Settings key that holds 1 once normal mode is open and 0 before.
constexpr const char* kNormalOpen = "OpenEasyModeRB";
// "saveScenceEasy" reaches 40 when easy level 19 is won, which opens normal mode.
constexpr int kEasyWinsForNormal = 40;
// Entry 0 of each list belongs to level 2, as level 1 needs no unlocking; 19 and 29 entries
// therefore reach levels 20 and 30.
constexpr int kNormalButtons = 19, kEasyButtons = 29;

// Unset references are skipped, so callers need not check them.
void Show(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

void Request(const char* code) { AdEmpty::ShowNativeCode(code); }

// Lock icon i hides and button i shows; the scene may hold fewer entries than the menu has levels.
void Open(const std::vector<Ref<GameObject>>& locks, const std::vector<Ref<GameObject>>& buttons, size_t i) {
  if (i < locks.size()) Show(locks[i], false);
  if (i < buttons.size()) Show(buttons[i], true);
}

}  // namespace

void buttonStartGame::Awake() { AdBridge::Host().Request("showIconNavtive", "right_top_50_20"); }

void buttonStartGame::Start() {
  Request("106");
  // Written only when the key is missing, so a later visit to the menu does not close a mode that
  // is already open.
  if (!Settings::HasKey(kNormalOpen)) {
    Settings::SetInt(kNormalOpen, 0);
    Settings::Save();
  }
  index = indexEasy = 1;
  Time::timeScale = 1;
  Bg = true;
  // Sound may already be paused when the menu starts, so the icons are matched to it. Otherwise
  // they stay as the scene has them.
  if (AudioListener::pause()) {
    Show(btnOnS, false);
    Show(btnOffS, true);
  }
  OpenLevelButtons();
  // This step can only open normal mode; unlike LEVELnewStart it never writes 0 over a 1.
  if (Settings::GetInt("saveScenceEasy") >= kEasyWinsForNormal) {
    Settings::SetInt(kNormalOpen, 1);
    Settings::Save();
  }
}

// Normal level n is scene n + 1 and easy level m scene m + 21; a level opens once the
// one before it is won, which leaves the key at that level's index or beyond.
void buttonStartGame::OpenLevelButtons() {
  // Without a save the defaults open nothing: for easy mode, entry 0 would need 0 + 20 < 21 - 1,
  // which is false.
  int normal = Settings::GetInt("saveScence", 0), easy = Settings::GetInt("saveScenceEasy", 21);
  // A saved 4 means normal level 3 is won: entries 0, 1 and 2 pass, which opens levels 2 to 4.
  for (int i = 0; i < kNormalButtons; ++i)
    if (i < normal - 1) Open(clock, buttonLV, i);
  // A saved 23 means easy level 2 is won: entries 0 and 1 pass, which opens levels 2 and 3.
  for (int j = 0; j < kEasyButtons; ++j)
    if (j + 20 < easy - 1) Open(clockE, buttonLVE, j);
}

// Reads the progress again without restarting the menu. The mode key is written either way, so
// normal mode closes again if the saved easy progress is below 40, while level buttons are only
// ever opened.
void buttonStartGame::LEVELnewStart() {
  OpenLevelButtons();
  Settings::SetInt(kNormalOpen, Settings::GetInt("saveScenceEasy") >= kEasyWinsForNormal ? 1 : 0);
  Settings::Save();
}

void buttonStartGame::Update() {
  // With popups open, one press closes them and sets `Bg`, so it takes a second press to quit.
  if (Input::BackPressed()) {
    if (Bg) {
      Application::Quit();
    } else {
      ClosePopups();
      Bg = true;
    }
  }
  // Runs after the back key is handled and on every frame, so page handlers need no redraw of
  // their own.
  ShowPages();
}

void buttonStartGame::ShowPages() {
  Show(selectlv1to10, index == 1);
  Show(buttonN, index == 1);
  Show(selectlv11to20, index == 2);
  Show(buttonP, index == 2);
  Show(selectEasylv1to10, indexEasy == 1);
  Show(selectEasylv11to20, indexEasy == 2);
  Show(selectEasylv21to30, indexEasy == 3);
  // Page 1 shows only the next button, page 2 both, and page 3 only the previous one.
  Show(buttonNEasy, indexEasy < kEasyPages);
  Show(buttonPEasy, indexEasy > 1);
}

void buttonStartGame::Click() {
  if (audioClick) audioClick->Play();
}

void buttonStartGame::ClosePopups() {
  for (auto* popup : {&popSLM, &popEasy, &popNormal, &popOpenNor, &popComingSoon}) Show(*popup, false);
}

void buttonStartGame::btnPlay() {
  if (IsMultiplayer::Status) IsMultiplayer::IsOffline();
  Request("105");
  Click();
  Show(popSLM, true);
  // From here on the back key closes popups instead of quitting.
  Bg = false;
}

// Swaps one popup for another and leaves `Bg` alone, counting on btnPlay to have cleared it.
void buttonStartGame::EasyMode() {
  Request("105");
  Click();
  Show(popSLM, false);
  Show(popEasy, true);
}

void buttonStartGame::NormalMode() {
  Request("105");
  Click();
  if (Settings::GetInt(kNormalOpen) == 1) {
    Show(popSLM, false);
    Show(popNormal, true);
  }
  // While normal mode is closed the mode choice stays up, and the notice is shown along with it.
  if (Settings::GetInt(kNormalOpen) == 0) Show(popOpenNor, true);
}

void buttonStartGame::comingSoon() {
  Click();
  Show(popComingSoon, true);
}

// Closes all five popups, whichever is open, so one handler can serve each of them.
void buttonStartGame::buttonOK() {
  ClosePopups();
  Bg = true;
  Request("106");
}

// Both modes share this count. Starting from 0, presses 3, 6 and 9 send the request, even when the
// page is already at its end and does not change.
void buttonStartGame::CountPagePress() {
  if (++btnNextNum % 3 == 0) Request("105");
  Click();
}

// Pages stay within their range even when a page button is pressed twice in one frame.
void buttonStartGame::btnNext() {
  CountPagePress();
  // On page 2 the sum is 3, which the clamp brings back to 2.
  index = std::clamp(index + 1, 1, kNormalPages);
}

void buttonStartGame::btnPreview() {
  CountPagePress();
  index = std::clamp(index - 1, 1, kNormalPages);
}

void buttonStartGame::btnNextEasy() {
  CountPagePress();
  indexEasy = std::clamp(indexEasy + 1, 1, kEasyPages);
}

void buttonStartGame::btnPreviewEasy() {
  CountPagePress();
  indexEasy = std::clamp(indexEasy - 1, 1, kEasyPages);
}

// Level 1 is open from the start, so it loads without a look at the saved progress.
void buttonStartGame::lv1() {
  if (audioClickLv) audioClickLv->Play();
  Request("102");
  SceneManager::LoadScene("lv01");
  Request("144");
}

void buttonStartGame::EasyLv1() {
  Request("102");
  if (audioClickLv) audioClickLv->Play();
  SceneManager::LoadScene("EasyModelv1");
  Request("144");
}

// Despite its name this handler silences the game: it pauses all sound and swaps btnOnS, the icon
// for sound on, for btnOffS.
void buttonStartGame::Onsound() {
  Click();
  AdBridge::ShowNative("101");
  AudioListener::SetPause(true);
  Show(btnOnS, false);
  Show(btnOffS, true);
  Request("103");
}

// The counterpart of Onsound: it resumes sound and swaps the icons back.
void buttonStartGame::OffSound() {
  Click();
  AudioListener::SetPause(false);
  Show(btnOnS, true);
  Show(btnOffS, false);
  Request("103");
}

void buttonStartGame::Rate() {
  AdBridge::ShowNative("101");
  Click();
}

void buttonStartGame::OtherGame() { Click(); }

EF_COMPONENT(buttonStartGame) {
  t.Field("btnNextNum", &buttonStartGame::btnNextNum)
      .Field("Bg", &buttonStartGame::Bg)
      .Field("btnOnS", &buttonStartGame::btnOnS)
      .Required()
      .Field("btnOffS", &buttonStartGame::btnOffS)
      .Required()
      .Field("clock", &buttonStartGame::clock)
      .Field("buttonLV", &buttonStartGame::buttonLV)
      .Field("clockE", &buttonStartGame::clockE)
      .Field("buttonLVE", &buttonStartGame::buttonLVE)
      .Field("audioClick", &buttonStartGame::audioClick)
      .Field("audioClickLv", &buttonStartGame::audioClickLv)
      .Field("selectlv1to10", &buttonStartGame::selectlv1to10)
      .Required()
      .Field("selectlv11to20", &buttonStartGame::selectlv11to20)
      .Required()
      .Field("selectEasylv1to10", &buttonStartGame::selectEasylv1to10)
      .Required()
      .Field("selectEasylv11to20", &buttonStartGame::selectEasylv11to20)
      .Required()
      .Field("selectEasylv21to30", &buttonStartGame::selectEasylv21to30)
      .Required()
      .Field("index", &buttonStartGame::index)
      .Field("indexEasy", &buttonStartGame::indexEasy)
      .Field("buttonN", &buttonStartGame::buttonN)
      .Field("buttonP", &buttonStartGame::buttonP)
      .Field("buttonNEasy", &buttonStartGame::buttonNEasy)
      .Field("buttonPEasy", &buttonStartGame::buttonPEasy)
      .Field("popSLM", &buttonStartGame::popSLM)
      .Required()
      .Field("popNormal", &buttonStartGame::popNormal)
      .Required()
      .Field("popEasy", &buttonStartGame::popEasy)
      .Required()
      .Field("popOpenNor", &buttonStartGame::popOpenNor)
      .Required()
      .Field("popComingSoon", &buttonStartGame::popComingSoon)
      .Required()
      .Op("btnPlay", &buttonStartGame::btnPlay)
      .Op("EasyMode", &buttonStartGame::EasyMode)
      .Op("NormalMode", &buttonStartGame::NormalMode)
      .Op("comingSoon", &buttonStartGame::comingSoon)
      .Op("buttonOK", &buttonStartGame::buttonOK)
      .Op("btnNext", &buttonStartGame::btnNext)
      .Op("btnPreview", &buttonStartGame::btnPreview)
      .Op("btnNextEasy", &buttonStartGame::btnNextEasy)
      .Op("btnPreviewEasy", &buttonStartGame::btnPreviewEasy)
      .Op("lv1", &buttonStartGame::lv1)
      .Op("EasyLv1", &buttonStartGame::EasyLv1)
      .Op("Onsound", &buttonStartGame::Onsound)
      .Op("OffSound", &buttonStartGame::OffSound)
      .Op("Rate", &buttonStartGame::Rate)
      .Op("OtherGame", &buttonStartGame::OtherGame)
      .Op("LEVELnewStart", &buttonStartGame::LEVELnewStart);
}

}  // namespace ef
