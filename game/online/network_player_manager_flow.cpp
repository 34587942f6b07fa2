// The course of an online level after the start: deaths and the partner held,
// the game over, victory and the next level, restarts, leaving, and the partner
// leaving or coming back.
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/physics/rigidbody_2d.hpp"
#include "game/ads/ad_empty.hpp"
#include "game/localization/translate_word.hpp"
#include "game/menu/canvas_wait_to_leave.hpp"
#include "game/online/hero_controller_network.hpp"
#include "game/online/network_player_manager.hpp"
#include "game/online/outcome_panels.hpp"
#include "game/online/room_protocol.hpp"
#include "game/state/is_multiplayer.hpp"
#include "game/state/level_order.hpp"
#include "net/client/net_system.hpp"
#include "net/client/network_identity.hpp"

namespace ef {
namespace {

constexpr float kRestartNoticeSeconds = 1.5f;
constexpr float kPartnerGoneSeconds = 3;

net::NetworkScene* NetScene() { return net::NetworkScene::Current(); }

}  // namespace

// Puts up the death panel on the device whose hero died and tells the partner to hold. The hold
// ends with IsPause(false), which the panel's Revive sends once the hero is back.
void NetworkPlayerManager::DieNetwork() {
  LogDebug("Life total {}", IsMultiplayer::life.Value());
  if (!prefabPlayerDie.empty()) prefabPlayerDie.Instantiate();
  IsPause(true);
}

void NetworkPlayerManager::IsPause(bool value) {
  if (auto* identity = Identity()) net::Send(*identity, calls::PauseAnotherPlayer, value);
}

// The partner says its hero died (true) or was revived (false): this device shows it
// so and holds its own hero meanwhile.
void NetworkPlayerManager::PauseAnotherPlayer(bool value) {
  // Set before the panel is made: FriendAds::Update destroys its panel as soon as it finds
  // isPaused false. The same test takes the panel away on a revival, so nothing here has to
  // destroy it.
  isPaused = value;
  ShowPartnerDeath(value);
  if (value && !FindObjectOfType<FriendAds>() && !prefabPause.empty()) prefabPause.Instantiate();
  if (!myPlayer) return;
  // The flag goes through unchanged: CanMove gets true when the partner's hero died and false when
  // it was revived.
  if (auto* fire = myPlayer->GetComponent<FireControllerNetwork>())
    fire->CanMove(value);
  else if (auto* ice = myPlayer->GetComponent<IceControllerNetwork>())
    ice->CanMove(value);
}

void NetworkPlayerManager::ShowPartnerDeath(bool dead) {
  for (const char* tag : {"Player", "PlayerIce"}) {
    GameObject* hero = PartnerHero(tag);
    if (!hero) continue;
    if (auto* fire = hero->GetComponent<FireControllerNetwork>())
      fire->ShowDeath(dead);
    else if (auto* ice = hero->GetComponent<IceControllerNetwork>())
      ice->ShowDeath(dead);
  }
}

void NetworkPlayerManager::GameOver() {
  AdEmpty::ShowNativeCode("104");
  if (auto* scene = NetScene(); scene && !prefabGameOverUI.empty())
    scene->Instantiate(prefabGameOverUI.path, {});
}

void NetworkPlayerManager::RestartButtonAnotherPlayer(bool value) {
  if (auto* identity = Identity()) net::Send(*identity, calls::RestartButtonAnotherPlayerNetwork, value);
}

void NetworkPlayerManager::RestartButtonAnotherPlayerNetwork(bool value) {
  if (FriendAds* panel = FindObjectOfType<FriendAds>()) panel->RestartButtonEnable(value);
}

void NetworkPlayerManager::Victory() {
  if (!IsRoomHost()) return;
  AdEmpty::ShowNativeCode("103");
  // Stays true until NextScene, so that a partner who joins after the win gets the panel again
  // through OnPlayerEnteredRoom.
  isFinishedCurrentLevel = true;
  if (auto* scene = NetScene(); scene && !prefaNextLevel.empty())
    scene->Instantiate(prefaNextLevel.path, {}, std::string(object_names::CanvasNextLevelNetwork));
}

// The next level follows the menu's rules: within the mode just played, open, and
// never past the last one.
bool NetworkPlayerManager::HasNextScene() const {
  return LevelOrder::NextAfterWin(SceneManager::GetActiveScene().buildIndex) != LevelOrder::kMenu;
}

void NetworkPlayerManager::NextScene() {
  if (!IsRoomHost() || !HasNextScene()) return;
  isFinishedCurrentLevel = false;
  if (auto* scene = NetScene())
    scene->LoadLevel(LevelOrder::NextAfterWin(SceneManager::GetActiveScene().buildIndex));
}

void NetworkPlayerManager::LeaveScene() {
  // Several panels and the partner-left countdown can all ask to leave; only the first request
  // starts the routine, and nothing here clears the flag.
  if (leaving_) return;
  leaving_ = true;
  StartRoutine(ILeaveScene(), "ILeaveScene");
}

Routine NetworkPlayerManager::ILeaveScene() {
  // The scene changes only when the client is out of the room, and the notice stays up until then.
  // Client() is asked anew on each frame, and a client that has gone ends the wait too.
  if (auto* client = Client()) client->LeaveRoom(false);
  CanvasWaitToLeave::ShowMessage(
      TranslateWord::GetWordTranslated("You are being disconnected from the room. Please wait."));
  while (Client() && Client()->InRoom()) co_await NextFrame();
  CanvasWaitToLeave::DeleteMessage();
  SceneManager::LoadScene("lv0");
}

// At 0 or less a restart vote is opened on both devices and the cool-down starts again from
// _requestRestartLevel. With 4 seconds left, for example, the request yields only a short notice.
void NetworkPlayerManager::CheckRestartLevel() {
  if (_requestRestartLevelTime <= 0) {
    if (auto* scene = NetScene(); scene && !prefabRestartLevel.empty())
      scene->Instantiate(prefabRestartLevel.path, {});
    _requestRestartLevelTime = _requestRestartLevel;
    return;
  }
  if (GameObject::Find("AlertRestartLevel") || prefabTextAlertRestartLevel.empty()) return;
  if (GameObject* notice = prefabTextAlertRestartLevel.Instantiate()) {
    notice->name = "AlertRestartLevel";
    Destroy(notice, kRestartNoticeSeconds);
  }
}

void NetworkPlayerManager::RestartLevel() {
  if (auto* identity = Identity()) net::Send(*identity, calls::RestartLevelNetwork);
}

void NetworkPlayerManager::RestartLevelNetwork() {
  // RestartLevel sends without asking who the host is, so the sender is checked here, where the
  // call arrives.
  if (auto* identity = Identity(); identity && !identity->FromHost()) {
    LogError("online: \"RestartLevelNetwork\" dropped: only the host restarts the level");
    return;
  }
  // The cool-down is static and would outlast the reload, so it is cleared to let the restarted
  // level open a vote at once.
  _requestRestartLevelTime = 0;
  LogDebug("Reiniciandoo!");
  if (auto* scene = NetScene()) scene->LoadLevel(SceneManager::GetActiveScene().name);
}

// A hold takes the heroes' gravity away and a release gives it back; a second hold
// without a release in between keeps what the first one took, not the zero it left.
void NetworkPlayerManager::FreezeCharacter(bool value) {
  // This also drops a release that has no hold before it, which would otherwise write back a scale
  // that was never taken.
  if (value == frozen_) return;
  frozen_ = value;
  for (const char* tag : {"Player", "PlayerIce"}) {
    // One scale is kept for each tag. A fire hero at 2 is recorded as 2 and set to 0 on a hold,
    // then set back to 2 on the release.
    float& recorded = std::string(tag) == "Player" ? _fireGravityScale : _iceGravityScale;
    for (GameObject* hero : GameObject::FindGameObjectsWithTag(tag)) {
      auto* body = hero->GetComponent<Rigidbody2D>();
      if (!body) continue;
      if (value) {
        recorded = body->gravityScale;
        body->SetGravityScale(0);
      } else {
        body->SetGravityScale(recorded);
      }
    }
  }
}

void NetworkPlayerManager::FriendDisconnected() {
  if (disconnected.empty()) return;
  if (GameObject* panel = disconnected.Instantiate()) panel->name = "FriendDisconnected";
}

void NetworkPlayerManager::ClearWindowMultiplayer() {
  for (GameObject* panel : GameObject::FindGameObjectsWithTag("windowMultiplayer")) Destroy(panel);
}

Routine NetworkPlayerManager::FriendDisconnectedLater() {
  // The wait is not followed by a check for a new partner; if one has come, the panel's own Update
  // removes it, as the room then holds more than one player.
  co_await Seconds(kPartnerGoneSeconds);
  FriendDisconnected();
}

void NetworkPlayerManager::OnPlayerLeftRoom(const net::Player&) {
  friendDisconnected = true;
  // The one who left no longer stands in a door, and a new partner reports its own.
  (playerID == "Fire" ? iceReported_ : fireReported_) = false;
  winAsked_ = false;
  if (IsRoomHost())
    if (auto* identity = Identity()) net::Send(*identity, calls::MasterInstantiated);
  AddMessage("<BOT SAYS> player abandoned the match!");
  StartRoutine(FriendDisconnectedLater(), "FriendDisconnected");
  LogDebug("OnPlayerLeftRoom");
}

void NetworkPlayerManager::OnPlayerEnteredRoom(const net::Player&) {
  if (disconnected.empty()) return;
  friendDisconnected = false;
  // The rest is for a partner who joins after the win: old panels are cleared first, then Victory
  // makes a new one for the players now in the room.
  if (!isFinishedCurrentLevel || !IsRoomHost()) return;
  ClearWindowMultiplayer();
  if (auto* identity = Identity()) net::Send(*identity, calls::IsFinishedLevel, false);
  Victory();
}

}  // namespace ef
