// The two outcome panels with a vote in them: the next-level panel (the partner is
// ready, the host goes on) and the restart vote.
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/online/network_player_manager.hpp"
#include "game/online/outcome_panels.hpp"
#include "game/online/room_protocol.hpp"
#include "game/play/input_manager.hpp"
#include "game/state/is_multiplayer.hpp"
#include "net/client/net_system.hpp"
#include "net/client/network_identity.hpp"

namespace ef {
namespace {

// May be null, so callers test it before use.
NetworkPlayerManager* Manager() { return NetworkPlayerManager::instance; }

// An unset reference is skipped, so a panel may leave out its optional objects.
void Show(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

// Without a network system the answer is no, and the panels then act as on the partner's device.
bool IsHost() {
  auto* net = net::NetSystem::Find();
  return net && net->Client().IsHost();
}

net::NetworkIdentity* IdentityOf(Component& c) {
  return c.gameObject()->GetComponent<net::NetworkIdentity>();
}

// The argument types are deduced from both the call and the values, so a mismatch does not
// compile. A panel without a network identity sends nothing.
template <typename... A>
void SendFrom(Component& panel, const net::CallDef<A...>& call, A... args) {
  if (auto* identity = IdentityOf(panel)) net::Send(*identity, call, args...);
}

// A call that says what the partner, never the host, decided.
bool FromPartnerOfHost(Component& panel) {
  // For use inside a call's handler, where the identity tells who sent it. With no identity the
  // call counts as the partner's: IsReadyNetwork and OtherPlayerNetwork take it,
  // MasterPlayerNetwork ignores it.
  auto* identity = IdentityOf(panel);
  return !identity || !identity->FromHost();
}

}  // namespace

// Next-level panel.

void NextLevelNetwork::Start() {
  networkPlayerManager = Manager();
  inputManager = InputManager::IM.get();
  // Only the presence of the key counts; its value is not read.
  if (!Settings::HasKey("removeads_1")) {
    LogDebug("Show Interstital!");
    Show(watchButton, false);
  }
}

void NextLevelNetwork::OnEnable() {
  const bool host = IsHost();
  Show(playerMaster, host);
  Show(playerNoMaster, !host);
}

void NextLevelNetwork::Update() {
  // The partner has no say in replaying, so both play-again objects stay hidden on that device.
  if (!IsHost()) {
    Show(playAgainEnable, false);
    Show(playAgainDisable, false);
    return;
  }
  Show(playAgainEnable, ready);
  Show(playAgainDisable, !ready);
  Show(waitingPartner, !ready);
  // After the last level of a mode there is nowhere to go on to.
  NetworkPlayerManager* manager = Manager();
  Show(nextButton, ready && manager && manager->HasNextScene());
}

// Does not touch ready itself: the flag changes in IsReadyNetwork when the call arrives. A missing
// toggle counts as not ready.
void NextLevelNetwork::IsReady() { SendFrom(*this, calls::IsReadyNetwork, isReady ? isReady->isOn : false); }

// Readiness is the partner's to give: the host cannot mark the partner ready.
void NextLevelNetwork::IsReadyNetwork(bool value) {
  if (!FromPartnerOfHost(*this)) {
    LogError("online: \"IsReadyNetwork\" dropped: only the host's partner says it is ready");
    return;
  }
  ready = value;
  LogDebug("Is Ready: {}", value ? "True" : "False");
}

void NextLevelNetwork::NextLevel() {
  // NextLevel and PlayAgain share clicked, so the first of them to go through blocks the other as
  // well as a repeated press.
  if (clicked) return;
  clicked = true;
  if (auto* manager = Manager()) manager->NextScene();
}

void NextLevelNetwork::PlayAgain() {
  // Tested before clicked is set, so a press that comes too early does not use up the one click.
  if (clicked || !ready) return;
  clicked = true;
  if (auto* manager = Manager()) manager->RestartLevel();
}

void NextLevelNetwork::Home() {
  IsMultiplayer::RestoreLife();
  // Sent before leaving the scene, while the panel and its identity are still there to send from.
  SendFrom(*this, calls::PunBothPlayerSeeInterstitalAds);
  if (auto* manager = Manager()) manager->LeaveScene();
}

// Empty because Home restores the life itself, but the room protocol binds this call to the
// next-level panel, so the operation has to exist.
void NextLevelNetwork::PunBothPlayerSeeInterstitalAds() {}

void NextLevelNetwork::OnSerializeView(net::NetStream& stream) {
  // The order must follow the stream's definition, ready and then playerAbandoned. Both are bool,
  // so a swap would compile unnoticed.
  net::Exchange(stream, streams::NextLevelNetwork, ready, playerAbandoned);
}

// Restart vote.

void RestartLevelNetwork::OnEnable() {
  // Paired with OnDestroy, which lets the character go again; every way of closing the panel here
  // destroys its object.
  if (auto* manager = Manager()) manager->FreezeCharacter(true);
  if (!IsHost()) Show(buttonRestartDesactived, false);
}

void RestartLevelNetwork::Update() {
  NetworkPlayerManager* manager = Manager();
  // A vote needs two players. When the partner has left or there is no manager, the panel removes
  // itself.
  if (!manager || manager->PlayerCount() < 2) {
    Destroy(gameObject());
    return;
  }
  const bool host = IsHost();
  if (host) Show(buttonRestart, playerMaster_Ready && otherPlayer_Ready);
  // The first toggle shows this player's own vote and the second the other's. If only the host has
  // voted, the host sees on, off and the partner sees off, on. They are set without notifying, as
  // this runs every frame.
  if (togglePlayerMaster)
    togglePlayerMaster->SetIsOnWithoutNotify(host ? playerMaster_Ready : otherPlayer_Ready);
  if (toggleOtherPlayer)
    toggleOtherPlayer->SetIsOnWithoutNotify(host ? otherPlayer_Ready : playerMaster_Ready);
}

void RestartLevelNetwork::OnDestroy() {
  if (auto* manager = Manager()) manager->FreezeCharacter(false);
}

// Sends the opposite of the player's current vote, so a second press withdraws it. The flag itself
// turns only when the call is handled.
void RestartLevelNetwork::IsReady() {
  if (IsHost())
    SendFrom(*this, calls::MasterPlayerNetwork, !playerMaster_Ready);
  else
    SendFrom(*this, calls::OtherPlayerNetwork, !otherPlayer_Ready);
}

void RestartLevelNetwork::MasterPlayerNetwork(bool value) {
  // The mirror of OtherPlayerNetwork: the host's vote is taken from the host alone.
  if (FromPartnerOfHost(*this)) return;
  playerMaster_Ready = value;
}

// Each player has one vote: the host's own vote never stands in for the partner's.
void RestartLevelNetwork::OtherPlayerNetwork(bool value) {
  if (!FromPartnerOfHost(*this)) {
    LogError("online: \"OtherPlayerNetwork\" dropped: it is the partner's vote, not the host's");
    return;
  }
  otherPlayer_Ready = value;
}

void RestartLevelNetwork::Restart() {
  // Checks both votes itself instead of relying on the button being hidden. After the first pass
  // clicked stops a second press from costing another life.
  if (clicked || !IsHost() || !playerMaster_Ready || !otherPlayer_Ready) return;
  clicked = true;
  // With life at 1, this restart lowers it to 0; the next one finds 0 and sends the call whose
  // handler restores it.
  if (IsMultiplayer::life <= 0)
    SendFrom(*this, calls::PunBothPlayerSeeInterstitalAds);
  else
    IsMultiplayer::life = IsMultiplayer::life - 1;
  if (auto* manager = Manager()) manager->RestartLevel();
}

void RestartLevelNetwork::PunBothPlayerSeeInterstitalAds() { IsMultiplayer::RestoreLife(); }

// Only asks: the panel goes when CloseNetwork handles the call, which is addressed to both
// players.
void RestartLevelNetwork::Close() { SendFrom(*this, calls::CloseNetwork); }

void RestartLevelNetwork::CloseNetwork() {
  // Finds the panel by type; if it is already gone, nothing happens.
  if (RestartLevelNetwork* panel = FindObjectOfType<RestartLevelNetwork>()) Destroy(panel->gameObject());
}

// The operation names must match those in the room protocol, since handlers are looked up by name.
EF_COMPONENT(NextLevelNetwork) {
  t.Field("inputManager", &NextLevelNetwork::inputManager)
      .Field("networkPlayerManager", &NextLevelNetwork::networkPlayerManager)
      .Field("playAgainDisable", &NextLevelNetwork::playAgainDisable)
      .Field("playAgainEnable", &NextLevelNetwork::playAgainEnable)
      .Field("playerNoMaster", &NextLevelNetwork::playerNoMaster)
      .Required()
      .Field("playerMaster", &NextLevelNetwork::playerMaster)
      .Required()
      .Field("nextButton", &NextLevelNetwork::nextButton)
      .Required()
      .Field("watchButton", &NextLevelNetwork::watchButton)
      .Field("waitingPartner", &NextLevelNetwork::waitingPartner)
      .Field("isReady", &NextLevelNetwork::isReady)
      .Required()
      .Field("ready", &NextLevelNetwork::ready)
      .Field("playerAbandoned", &NextLevelNetwork::playerAbandoned)
      .Field("clicked", &NextLevelNetwork::clicked)
      .Op("IsReady", &NextLevelNetwork::IsReady)
      .Op("IsReadyNetwork", &NextLevelNetwork::IsReadyNetwork)
      .Op("NextLevel", &NextLevelNetwork::NextLevel)
      .Op("PlayAgain", &NextLevelNetwork::PlayAgain)
      .Op("Home", &NextLevelNetwork::Home)
      .Op("PunBothPlayerSeeInterstitalAds", &NextLevelNetwork::PunBothPlayerSeeInterstitalAds);
}

// The handlers' parameters count too: both votes take one bool, as their calls carry.
EF_COMPONENT(RestartLevelNetwork) {
  t.Field("playerMaster_Ready", &RestartLevelNetwork::playerMaster_Ready)
      .Field("otherPlayer_Ready", &RestartLevelNetwork::otherPlayer_Ready)
      .Field("togglePlayerMaster", &RestartLevelNetwork::togglePlayerMaster)
      .Required()
      .Field("toggleOtherPlayer", &RestartLevelNetwork::toggleOtherPlayer)
      .Required()
      .Field("textPlayerMaster", &RestartLevelNetwork::textPlayerMaster)
      .Field("textOtherPlayer", &RestartLevelNetwork::textOtherPlayer)
      .Field("buttonRestart", &RestartLevelNetwork::buttonRestart)
      .Required()
      .Field("buttonRestartDesactived", &RestartLevelNetwork::buttonRestartDesactived)
      .Field("clicked", &RestartLevelNetwork::clicked)
      .Op("IsReady", &RestartLevelNetwork::IsReady)
      .Op("Restart", &RestartLevelNetwork::Restart)
      .Op("Close", &RestartLevelNetwork::Close)
      .Op("MasterPlayerNetwork", &RestartLevelNetwork::MasterPlayerNetwork)
      .Op("OtherPlayerNetwork", &RestartLevelNetwork::OtherPlayerNetwork)
      .Op("PunBothPlayerSeeInterstitalAds", &RestartLevelNetwork::PunBothPlayerSeeInterstitalAds)
      .Op("CloseNetwork", &RestartLevelNetwork::CloseNetwork);
}

}  // namespace ef
