/*
 * Runs the panels for a death, the game over, the restart cool-down and a partner who is dead or
 * gone. Buttons and per-frame updates act through the one NetworkPlayerManager, which calls the
 * other device or changes the scene; without a manager those steps are skipped. A watched video
 * leads to both the revive and the game over confirmation: WatchForRevive hands its result back to
 * the panel, which goes on in a routine. Routines that wait look again on each frame, because
 * lives, the player count and the partner's confirmation can change meanwhile.
 */
#include "game/online/outcome_panels.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/ad_bridge.hpp"
#include "game/ads/ad_notices.hpp"
#include "game/online/hero_controller_network.hpp"
#include "game/online/network_player_manager.hpp"
#include "game/online/room_protocol.hpp"
#include "game/state/is_multiplayer.hpp"
#include "net/client/net_system.hpp"
#include "net/client/network_identity.hpp"

namespace ef {
namespace {

NetworkPlayerManager* Manager() { return NetworkPlayerManager::instance; }

void Show(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

void Interactable(const Ref<Button>& button, bool value) {
  if (button) button->SetInteractable(value);
}

bool IsHost() {
  auto* net = net::NetSystem::Find();
  return net && net->Client().IsHost();
}

int PlayersInRoom() {
  NetworkPlayerManager* manager = Manager();
  return manager ? manager->PlayerCount() : 0;
}

// A rewarded video for a revive; `granted` runs only when it was watched to its end.
void WatchForRevive(Ref<Component> panel, std::function<void()> granted, std::function<void()> refused) {
  AdBridge::ShowVideo("Revive",
                      [panel, granted = std::move(granted), refused = std::move(refused)](bool watched) {
                        AdBridge::ShowAlert(watched ? AdNotices::VideoWatched() : AdNotices::VideoFailed());
                        // The panel may be destroyed while the video plays, and both callbacks use
                        // it, so its Ref is tested first. The alert needs no panel and is shown
                        // either way.
                        if (!panel) return;
                        if (watched)
                          granted();
                        else
                          refused();
                      });
}

}  // namespace

// Death panel.

void DieNetwork::Watch() {
  // One video at a time: a refused one clears watching_ so the player can try again, while a
  // watched one leaves it set for Revive.
  if (watching_ || watched) return;
  watching_ = true;
  // While the video plays, the partner's panel shows its restart as blocked; the refusal below and
  // Revive each undo this.
  if (auto* manager = Manager()) manager->RestartButtonAnotherPlayer(true);
  Ref<DieNetwork> self(this);
  WatchForRevive(
      self, [self] { self->StartRoutine(self->Revive(), "Revive"); },
      [self] {
        self->watching_ = false;
        if (auto* manager = Manager()) manager->RestartButtonAnotherPlayer(false);
      });
}

Routine DieNetwork::Revive() {
  co_await NextFrame();
  watched = true;
  NetworkPlayerManager* manager = Manager();
  if (manager) manager->RestartButtonAnotherPlayer(false);
  if (manager && manager->myPlayer) {
    if (auto* ice = manager->myPlayer->GetComponent<IceControllerNetwork>())
      ice->hoisinh();
    else if (auto* fire = manager->myPlayer->GetComponent<FireControllerNetwork>())
      fire->hoisinh();
  }
  // The partner is let go only now that the hero is back; its panel then removes itself.
  if (manager) manager->IsPause(false);
  LogDebug("Video Completed");
  Destroy(gameObject());
}

void DieNetwork::RestartLevel() { StartRoutine(RestartWhenAlive(), "RestartLevel"); }

// With lives left the request goes out at once; at 0 it is held back while no video has been
// watched.
Routine DieNetwork::RestartWhenAlive() {
  while (IsMultiplayer::life <= 0 && !watched) co_await NextFrame();
  if (auto* manager = Manager()) manager->CheckRestartLevel();
}

void DieNetwork::LeaveScene() {
  if (clicked) return;
  clicked = true;
  if (auto* manager = Manager()) manager->LeaveScene();
}

// Game over panel.

// The panel is made by the device whose lives ran out: on the other one it says the
// partner's hero died for good.
void GameOverNetwok::Start() {
  auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
  if (auto* manager = Manager(); manager && identity && !identity->IsMine()) manager->ShowPartnerDeath(true);
}

// Each device shows one side of the panel, by who is host. The restart button stays off until
// AfterVideo turns it on, which happens only on the host.
void GameOverNetwok::OnEnable() {
  Interactable(buttonWatch, true);
  Interactable(buttonOtherWatch, true);
  Interactable(buttonRestart, false);
  const bool host = IsHost();
  Show(masterPlayer, host);
  Show(otherPlayer, !host);
}

void GameOverNetwok::WatchVideo() {
  if (loop || watching_) return;
  watching_ = true;
  Ref<GameOverNetwok> self(this);
  WatchForRevive(
      self, [self] { self->StartRoutine(self->AfterVideo(), "WatchVideo"); },
      [self] { self->watching_ = false; });
}

// The host may restart once both have watched. A partner who leaves meanwhile can
// never confirm: the host stops waiting and may restart on its own.
Routine GameOverNetwok::AfterVideo() {
  IsMultiplayer::RestoreLife();
  Interactable(buttonWatch, false);
  Show(textWaitingOtherPlayer, true);
  // A device that is not the host has nothing to wait for: it reports its video and stops here,
  // with the waiting text still up.
  if (!IsHost()) {
    Interactable(buttonOtherWatch, false);
    OtherConfirm();
    co_return;
  }
  while (!otherPlayerConfirm && PlayersInRoom() >= 2) co_await NextFrame();
  Show(textWaitingOtherPlayer, false);
  if (auto* manager = Manager()) manager->RestartButtonAnotherPlayer(false);
  Interactable(buttonRestart, true);
}

void GameOverNetwok::OtherConfirm() {
  if (auto* identity = gameObject()->GetComponent<net::NetworkIdentity>())
    net::Send(*identity, calls::PunOtherConfirm);
}

// Only the partner confirms; the host's own watch is its own.
void GameOverNetwok::PunOtherConfirm() {
  auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
  if (identity && identity->FromHost()) return;
  otherPlayerConfirm = true;
}

// With two players this opens the vote, or shows the cool-down notice if one was opened too
// recently.
void GameOverNetwok::Restart() {
  NetworkPlayerManager* manager = Manager();
  if (!manager) return;
  // Alone in the room there is nobody to vote with.
  if (manager->PlayerCount() < 2)
    manager->RestartLevel();
  else
    manager->CheckRestartLevel();
}

void GameOverNetwok::Home() {
  if (auto* manager = Manager()) manager->LeaveScene();
}

// Cool-down notice.

void RestartWaiting::Update() {
  if (!count) return;
  // Rounding first makes a half go up: 6.5 shows as 7, where the format alone would give 6.
  count->text = fmt::format("Wait 10 to seconds to try again\n\r({:.0f})",
                            std::round(NetworkPlayerManager::_requestRestartLevelTime.Value()));
}

// Partner-left panel.

void FriendDisconnected::OnEnable() {
  if (auto* manager = Manager()) {
    manager->RoomIsVisiable(true);
    manager->FreezeCharacter(true);
  }
  // The countdown uses up copies, so a panel that is enabled again starts from the full time.
  m_minute = minute;
  m_seconds = seconds;
  StartRoutine(Countdown(), "Countdown");
}

// OnDisable and OnDestroy may both come here; FreezeCharacter ignores a release that follows
// another.
void FriendDisconnected::Release() {
  if (auto* manager = Manager()) manager->FreezeCharacter(false);
  StopRoutine("Countdown");
}

void FriendDisconnected::OnDisable() { Release(); }

void FriendDisconnected::OnDestroy() {
  NetworkPlayerManager* manager = Manager();
  if (manager && manager->friendDisconnected && manager->PlayerCount() <= 1) return;
  Release();
}

void FriendDisconnected::Update() {
  if (PlayersInRoom() > 1) Destroy(gameObject());
}

void FriendDisconnected::GoHome() {
  if (auto* manager = Manager()) manager->LeaveScene();
}

// The seconds run in a local float and the minutes in m_minute. From 3 minutes 59 the panel waits
// 1 second, then counts down 59 seconds four times, about 237 in all, before it leaves the room.
Routine FriendDisconnected::Countdown() {
  float s = static_cast<float>(m_seconds);
  auto show = [&] {
    if (textCountdown) textCountdown->text = fmt::format("{} Min {:.0f}s", m_minute, std::round(s));
  };
  show();
  co_await Seconds(1);
  while (true) {
    s -= Time::deltaTime;
    show();
    // A remaining minute is turned into 59 more seconds; only when none is left does running out
    // of seconds end the loop.
    if (m_minute >= 1 && s <= 0) {
      s = 59;
      --m_minute;
    } else if (m_minute < 1 && s <= 0) {
      break;
    }
    co_await NextFrame();
  }
  if (textCountdown) textCountdown->text = "0";
  if (auto* manager = Manager()) manager->LeaveScene();
}

// Partner-paused panel.

void FriendAds::Update() {
  NetworkPlayerManager* manager = Manager();
  // PauseAnotherPlayer(false) clears the flag but leaves the panel, which removes itself here.
  if (!manager || !manager->isPaused) {
    Destroy(gameObject());
    return;
  }
  if (manager->PlayerCount() < 2) {
    // A partner who left while dead can no longer send its revival, so this device lifts the hold
    // itself.
    manager->PauseAnotherPlayer(false);
    manager->FreezeCharacter(false);
    Destroy(gameObject());
  }
}

void FriendAds::Home() {
  // Home and RestartLevel share `clicked`, so the first press of either one shuts both.
  if (clicked) return;
  clicked = true;
  if (auto* manager = Manager()) manager->LeaveScene();
}

void FriendAds::RestartLevel() {
  if (clicked) return;
  clicked = true;
  if (auto* manager = Manager()) manager->CheckRestartLevel();
}

// Here true means blocked: it shows the restartDisabled object, as during the partner's revive
// video.
void FriendAds::RestartButtonEnable(bool value) { Show(restartDisabled, value); }

EF_COMPONENT(DieNetwork) {
  t.Field("clicked", &DieNetwork::clicked)
      .Field("watched", &DieNetwork::watched)
      .Op("Watch", &DieNetwork::Watch)
      .Op("RestartLevel", &DieNetwork::RestartLevel)
      .Op("LeaveScene", &DieNetwork::LeaveScene);
}

EF_COMPONENT(GameOverNetwok) {
  t.Field("masterPlayer", &GameOverNetwok::masterPlayer)
      .Required()
      .Field("otherPlayer", &GameOverNetwok::otherPlayer)
      .Required()
      .Field("textWaitingOtherPlayer", &GameOverNetwok::textWaitingOtherPlayer)
      .Field("buttonWatch", &GameOverNetwok::buttonWatch)
      .Required()
      .Field("buttonRestart", &GameOverNetwok::buttonRestart)
      .Required()
      .Field("buttonOtherWatch", &GameOverNetwok::buttonOtherWatch)
      .Required()
      .Field("loop", &GameOverNetwok::loop)
      .Field("otherPlayerConfirm", &GameOverNetwok::otherPlayerConfirm)
      .Op("WatchVideo", &GameOverNetwok::WatchVideo)
      .Op("Restart", &GameOverNetwok::Restart)
      .Op("Home", &GameOverNetwok::Home)
      .Op("PunOtherConfirm", &GameOverNetwok::PunOtherConfirm);
}

EF_COMPONENT(RestartWaiting) { t.Field("count", &RestartWaiting::count).Required(); }

// m_minute and m_seconds are overwritten in OnEnable; the length of the countdown comes from
// minute and seconds.
EF_COMPONENT(FriendDisconnected) {
  t.Field("minute", &FriendDisconnected::minute)
      .Field("seconds", &FriendDisconnected::seconds)
      .Field("m_minute", &FriendDisconnected::m_minute)
      .Field("m_seconds", &FriendDisconnected::m_seconds)
      .Field("textCountdown", &FriendDisconnected::textCountdown)
      .Required()
      .Op("GoHome", &FriendDisconnected::GoHome);
}

EF_COMPONENT(CanvasWaitPlayer) {}

EF_COMPONENT(FriendAds) {
  t.Field("restartDisabled", &FriendAds::restartDisabled)
      .Field("clicked", &FriendAds::clicked)
      .Op("Home", &FriendAds::Home)
      .Op("RestartLevel", &FriendAds::RestartLevel)
      .Op("RestartButtonEnable", &FriendAds::RestartButtonEnable);
}

}  // namespace ef
