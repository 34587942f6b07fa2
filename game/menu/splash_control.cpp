/*
 * Runs a timed wait and a progress bar side by side, then leaves for the menu on a click. Awake
 * hides the popup and starts the routine; OfferStart swaps the loading object for the popup. The
 * bar keeps its own clock in waited_, and both use kWait.
 */
#include "game/menu/splash_control.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/menu/audio_control.hpp"
#include "game/state/level_order.hpp"

namespace ef {

void splControl::Awake() {
  if (popupNetwork) popupNetwork->SetActive(false);
  // If the routine cannot start, the popup would never appear, so the menu is loaded directly.
  if (!StartRoutine(CheckNetWorkError1(), "CheckNetWorkError1")) SceneManager::LoadScene(LevelOrder::kMenu);
}

void splControl::Update() {
  waited_ += Time::deltaTime;
  // Capped at 1 because waited_ goes on growing after the wait: 3.5 seconds fill half, 9 still
  // fill 1.
  if (loadingBar) loadingBar->fillAmount = std::min(1.f, waited_ / kWait);
}

Routine splControl::OfferStart() {
  co_await Seconds(kWait);
  if (loading) loading->SetActive(false);
  if (popupNetwork) popupNetwork->SetActive(true);
  Ref<splControl> self(this);
  // The listener is added only after the wait, so an earlier click does not reach
  // TaskOnClickPopUp.
  if (btnStartGame)
    btnStartGame->onClick.AddListener([self] {
      if (self) self->TaskOnClickPopUp();
    });
}

Routine splControl::CheckNetWorkError1() { return OfferStart(); }

// The same wait, for an advertising channel that reports its start; ours does not.
Routine splControl::CheckNetWorkError2() { return OfferStart(); }

void splControl::TaskOnClickPopUp() {
  AudioControl::OpenSound("click");
  SceneManager::LoadScene(LevelOrder::kMenu);
}

EF_COMPONENT(splControl) {
  t.Field("popupNetwork", &splControl::popupNetwork)
      .Required()
      .Field("btnStartGame", &splControl::btnStartGame)
      .Required()
      .Field("loadingBar", &splControl::loadingBar)
      .Field("loading", &splControl::loading);
}

}  // namespace ef
