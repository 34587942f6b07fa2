#include "game/play/input_manager.hpp"

#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ad_empty.hpp"
#include "game/mechanics/doors_and_diamonds.hpp"
#include "game/play/controls.hpp"
#include "game/play/fire_controller.hpp"
#include "game/play/ice_controller.hpp"
#include "game/play/online_match.hpp"
#include "game/play/touch_button.hpp"
#include "game/state/is_multiplayer.hpp"
#include "game/state/level_order.hpp"

namespace ef {
namespace {

constexpr int kLastNormalLevel = 21;
constexpr int kLastSavedEasyLevel = 50;
// Online heroes appear after the level starts; the controls look for them this often.
constexpr long kOnlineSearchFrames = 30;

bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

void Show(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace

void InputManager::Awake() { IM = this; }

void InputManager::Start() {
  // A purchasable level is played only once bought, however it was loaded (the menu
  // shows it locked; a scene named on the command line is refused the same way).
  int index = Engine::Instance().ActiveSceneIndex();
  if (!IsMultiplayer::Status && !LevelOrder::MayPlayLocally(index)) {
    Log("{} is not bought yet: back to the menu", Engine::Instance().Scenes().NameAt(index));
    SceneManager::LoadScene(LevelOrder::kMenu);
    return;
  }
  swap = true;
  isCalWin = false;
  // Bindings changed in the options (here or in the menu) count from the level's start.
  Controls::Load();
  Pfire = GameObject::FindWithTag("Player");
  Pwater = GameObject::FindWithTag("PlayerIce");
}

void InputManager::Update() {
  if (IsMultiplayer::Status && (!Pfire || !Pwater) && Time::frameCount % kOnlineSearchFrames == 0) {
    if (!Pfire) Pfire = GameObject::FindWithTag("Player");
    if (!Pwater) Pwater = GameObject::FindWithTag("PlayerIce");
  }
  Show(ImaBlue, !fire);
  Show(ImaRed, fire);

  // One toggle per press, on the press's second frame.
  if (btnSwap) {
    if (btnSwap->CurrentState == ButtonState::Held && swap) {
      fire = !fire;
      swap = false;
    }
    if (btnSwap->CurrentState == ButtonState::None) swap = true;
  }
  // The swap keys (Tab, Right Shift) and the gamepad's Y pass the controls on a desktop.
  if (Controls::Down(Action::Swap)) fire = !fire;

  // The back key, or a gamepad's Start, pauses; the pause popup's cancel button takes
  // the back key while it is open, and Start there presses the focused button.
  // Escape in a chat line ends the typing, and B on an open wheel closes the wheel, not
  // the level.
  bool keyPause = Input::GetKeyDownExact(Key::Escape) && !Input::KeysCaptured();
  bool padPause = (Input::GetKeyDownExact(Key::PadB) || Input::GetKeyDownExact(Key::PadBack) ||
                   Input::GetKeyDownExact(Key::PadStart)) &&
                  !Input::PadsCaptured();
  bool pausePressed = keyPause || padPause;
  if (pausePressed && !Shown(popPause) && !Shown(popGO) && !Shown(popVic) && !Shown(popHS)) {
    Show(popPause, true);
    if (!IsMultiplayer::Status) Time::timeScale = 0;
  }

  if (OpenDoor::openFire && openDoorIce::openIce) win = true;
  if (win && !isCalWin) HandleWin();
}

void InputManager::SaveProgress(int i) {
  struct Range {
    const char* key;
    int fallback;
    const char* logText;
  };
  static const Range kNormal{"saveScence", 1, " Next level [saveScence] "};
  static const Range kEasy{"saveScenceEasy", 21, " Next level [saveScenceEasy] "};
  const Range* range = i <= kLastNormalLevel ? &kNormal : i <= kLastSavedEasyLevel ? &kEasy : nullptr;
  if (!range) return;
  // A level won again never lowers the furthest level won.
  if (Settings::GetInt(range->key, range->fallback) > i) return;
  Settings::SetInt(range->key, i);
  LogDebug("{}{}", range->logText, Settings::GetInt(range->key));
  Settings::Save();
}

void InputManager::HandleWin() {
  SaveProgress(SceneManager::GetActiveScene().buildIndex);
  isCalWin = true;
  FireController::canMove = FireController::canJump = false;
  IceController::canMove = IceController::canJump = false;
  StartRoutine(Victory(), "Victory");
}

Routine InputManager::Victory() {
  AdEmpty::ShowNativeCode("103");
  if (audioWin) audioWin->Play();
  if (audioBG) audioBG->Stop();
  if (Pfire && doorF)
    Pfire->transform().SetPosition(
        Vec3::MoveTowards(Pfire->transform().Position(), doorF->transform().Position(), 3000));
  if (Pwater && doorI)
    Pwater->transform().SetPosition(
        Vec3::MoveTowards(Pwater->transform().Position(), doorI->transform().Position(), 3000));
  co_await Seconds(1);
  if (IsMultiplayer::Status) {
    for (const char* tag : {"Player", "PlayerIce"})
      if (GameObject* hero = GameObject::FindWithTag(tag))
        if (auto* animator = hero->GetComponent<Animator>()) animator->SetBool("isVic", true);
    OnlineMatch* match = OnlineMatch::current;
    if (match && match->IsRoomHost()) {
      Time::timeScale = 1;
      match->Victory();
    }
    co_return;
  }
  for (auto* part : {&BodyF, &HeadF, &sangF, &HeadI, &sangI}) Show(*part, false);
  if (animF) animF->SetBool("isVic", true);
  if (animI) animI->SetBool("isVic", true);
}

void InputManager::Click() {
  if (audioClick) audioClick->Play();
}

void InputManager::btnPause() {
  AdEmpty::ShowNativeCode("101");
  Click();
  if (Shown(popGO) || Shown(popVic)) return;
  Show(popPause, true);
  if (IsMultiplayer::Status) return;
  LogDebug("PAUSED!");
  Time::timeScale = 0;
}

void InputManager::btnResume() {
  Click();
  Show(popPause, false);
  Time::timeScale = 1;
}

void InputManager::btnReplay() {
  replayCall();
  Click();
}

void InputManager::replayCall() {
  if (IsMultiplayer::Status) {
    // Online the restart is a vote of both players, shown over the level.
    Show(popPause, false);
    if (OnlineMatch* match = OnlineMatch::current) match->CheckRestartLevel();
    return;
  }
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
  Time::timeScale = 1;
}

void InputManager::btnHome() {
  AdEmpty::ShowNativeCode("106");
  Click();
  if (IsMultiplayer::Status) {
    if (OnlineMatch* match = OnlineMatch::current) match->LeaveMatch();
    return;
  }
  SceneManager::LoadScene("lv0");
  Time::timeScale = 1;
}

void InputManager::btnNext() {
  AdEmpty::ShowNativeCode("102");
  if (IsMultiplayer::Status) {
    // Online, the host takes both devices on from the next-level panel.
    AdEmpty::ShowNativeCode("144");
    return;
  }
  Click();
  // Next stays within the mode just played and never opens a level not yet bought; after
  // the last one the player goes home.
  SceneManager::LoadScene(LevelOrder::NextAfterWin(SceneManager::GetActiveScene().buildIndex));
  Time::timeScale = 1;
  AdEmpty::ShowNativeCode("144");
}

// The first death of a level offers one revive; later deaths end the game.
void InputManager::die() {
  if (Shown(popHS) || Shown(popGO)) return;
  if (counths == 0) {
    counths = 1;
    Show(popHS, true);
    AdEmpty::ShowNativeCode("101");
  } else {
    Show(popHS, false);
    Show(popGO, true);
  }
}

void InputManager::yesHoiSinh() {
  Ref<InputManager> self(this);
  AdEmpty::Btn_Relive([self] {
    if (!self) return;
    self->Click();
    self->HandleAdResult();
    Show(self->popHS, false);
    self->SetReviveLabel(Settings::GetString("Language") == "TR" ? "Reklam Videosu Yüklenemedi."
                                                                 : "Advertising video not loaded.");
    self->StartRoutine(self->ResetReviveLabel(), "ResetReviveLabel");
  });
}

Routine InputManager::ResetReviveLabel() {
  co_await Seconds(3);
  SetReviveLabel("Do you want to watch a ADS to revive?");
}

// The label lives in the revive popup, which is hidden by then, so it is looked up
// by its path whatever is shown.
void InputManager::SetReviveLabel(const std::string& text) {
  if (GameObject* label = GameObject::FindByPath("CanvasHS/Text", true))
    if (auto* t = label->GetComponent<Text>()) t->text = text;
}

void InputManager::noHoiSinh() {
  Click();
  Show(popHS, false);
  Show(popGO, true);
}

void InputManager::HandleAdResult() {
  if (FireController::Die && Pfire)
    if (auto* c = Pfire->GetComponent<FireController>()) c->hoisinh();
  if (IceController::Die && Pwater)
    if (auto* c = Pwater->GetComponent<IceController>()) c->hoisinh();
}

EF_STATIC_RESET(InputManager) {
  InputManager::IM = nullptr;
  InputManager::fire = false;
}

EF_COMPONENT(InputManager) {
  t.Field("btnSwap", &InputManager::btnSwap)
      .Required()
      .Field("swap", &InputManager::swap)
      .Field("audioWin", &InputManager::audioWin)
      .Field("audioBG", &InputManager::audioBG)
      .Field("audioClick", &InputManager::audioClick)
      .Field("Pfire", &InputManager::Pfire)
      .Field("Pwater", &InputManager::Pwater)
      .Field("doorF", &InputManager::doorF)
      .Required()
      .Field("doorI", &InputManager::doorI)
      .Required()
      .Field("popPause", &InputManager::popPause)
      .Required()
      .Field("popVic", &InputManager::popVic)
      .Required()
      .Field("popGO", &InputManager::popGO)
      .Required()
      .Field("popHS", &InputManager::popHS)
      .Required()
      .Field("animF", &InputManager::animF)
      .Field("animI", &InputManager::animI)
      .Field("BodyF", &InputManager::BodyF)
      .Field("HeadF", &InputManager::HeadF)
      .Field("sangF", &InputManager::sangF)
      .Field("HeadI", &InputManager::HeadI)
      .Field("sangI", &InputManager::sangI)
      .Field("ImaRed", &InputManager::ImaRed)
      .Field("ImaBlue", &InputManager::ImaBlue)
      .Field("win", &InputManager::win)
      .Field("isCalWin", &InputManager::isCalWin)
      .Field("counths", &InputManager::counths)
      .Op("btnPause", &InputManager::btnPause)
      .Op("btnResume", &InputManager::btnResume)
      .Op("btnReplay", &InputManager::btnReplay)
      .Op("replayCall", &InputManager::replayCall)
      .Op("btnHome", &InputManager::btnHome)
      .Op("btnNext", &InputManager::btnNext)
      .Op("die", &InputManager::die)
      .Op("yesHoiSinh", &InputManager::yesHoiSinh)
      .Op("noHoiSinh", &InputManager::noHoiSinh)
      .Op("HandleAdResult", &InputManager::HandleAdResult);
}

}  // namespace ef
