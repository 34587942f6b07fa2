/*
 * Carries a level for two online players, from placing their heroes to agreeing on the win. Start
 * turns the scene's own heroes into spawn positions, then a routine settles this device's element
 * and spawns its networked hero. Update waits until two players are in the room, then watches the
 * doors and announces their state through remote calls. The handlers check who sent a call and
 * store the outcome in flags; work that has to wait, such as replacing the diamonds or accepting a
 * partner's win, is done once those flags allow it.
 */
#include "game/online/network_player_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/time.hpp"
#include "game/mechanics/doors_and_diamonds.hpp"
#include "game/online/online_random.hpp"
#include "game/online/room_protocol.hpp"
#include "game/play/input_manager.hpp"
#include "game/state/is_multiplayer.hpp"
#include "net/client/net_system.hpp"
#include "net/client/network_identity.hpp"

namespace ef {
namespace {

constexpr const char* kFireTag = "Player";
constexpr const char* kIceTag = "PlayerIce";

// The scene's heroes and the networked ones share the same tags, so the NetworkIdentity is what
// tells them apart.
bool Networked(const GameObject* go) { return go->GetComponent<net::NetworkIdentity>() != nullptr; }

// The level's own two heroes, which stand in for the networked ones only as places.
GameObject* SceneHero(const char* tag) {
  for (GameObject* go : GameObject::FindGameObjectsWithTag(tag))
    if (!Networked(go)) return go;
  return nullptr;
}

}  // namespace

// Looked up afresh on each call and null when there is no NetSystem, so callers have to test the
// result.
net::NetClient* NetworkPlayerManager::Client() const {
  auto* system = net::NetSystem::Find();
  return system ? &system->Client() : nullptr;
}

net::NetworkIdentity* NetworkPlayerManager::Identity() const {
  return gameObject()->GetComponent<net::NetworkIdentity>();
}

bool NetworkPlayerManager::IsRoomHost() const {
  auto* client = Client();
  return client && client->IsHost();
}

// Gives 0 outside a room, so Update's test for two players also fails while this device is not in
// one.
int NetworkPlayerManager::PlayerCount() const {
  auto* client = Client();
  return client && client->InRoom() ? client->PlayerCount() : 0;
}

void NetworkPlayerManager::Awake() {
  instance = this;
  // In local play the object switches itself off before it becomes OnlineMatch::current or listens
  // to the client. Note that instance is set in either case.
  if (!IsMultiplayer::Status) {
    LogDebug("<color=red>Multiplayer is Off</color>");
    gameObject()->SetActive(false);
    return;
  }
  OnlineMatch::current = this;
  if (auto* client = Client()) client->AddListener(this);
}

void NetworkPlayerManager::OnDestroy() {
  // The client must not keep a pointer to a component that is about to be gone.
  if (auto* client = Client()) client->RemoveListener(this);
  // Both pointers are cleared only if they still name this object, because the next level's
  // manager may already have put itself there.
  if (instance.Value() == this) instance = nullptr;
  if (OnlineMatch::current.Value() == this) OnlineMatch::current = nullptr;
}

void NetworkPlayerManager::Start() {
  LogDebug("character: {}", IsMultiplayer::character.Value());
  // The position is stored before the hero is hidden, and Spawn later places the networked hero on
  // it. If the scene has no such hero, the stored position keeps its earlier value.
  if (GameObject* fire = SceneHero(kFireTag)) {
    IsMultiplayer::_firePos = fire->transform().Position();
    fire->SetActive(false);
  }
  if (GameObject* ice = SceneHero(kIceTag)) {
    IsMultiplayer::_icePos = ice->transform().Position();
    ice->SetActive(false);
  }
  if (IsRoomHost()) RoomIsVisiable(false);
  buttonSwap = GameObject::FindByPath("CanvasController/ButtonSwap", true);
  if (!prefabCanvasDragCamera.empty()) prefabCanvasDragCamera.Instantiate();
  InstantiateExpression();
  // This comes after the two positions are stored, because the routine reaches Spawn, which reads
  // them.
  StartRoutine(InstantiatePlayer(), "InstantiatePlayer");
}

GameObject* NetworkPlayerManager::NetworkHero(const char* tag) const {
  for (GameObject* go : GameObject::FindGameObjectsWithTag(tag))
    if (Networked(go)) return go;
  return nullptr;
}

// Null both when no networked hero has the tag and when the one found belongs to this device.
GameObject* NetworkPlayerManager::PartnerHero(const char* tag) const {
  GameObject* hero = NetworkHero(tag);
  auto* identity = hero ? hero->GetComponent<net::NetworkIdentity>() : nullptr;
  return identity && !identity->IsMine() ? hero : nullptr;
}

// The partner's hero, when it is already here, decides: the two devices never play
// one element. Otherwise the element settled in the room; when none was (the host
// left and came back as someone else), the host chooses and the other device waits
// for the host's hero to take the other one.
Routine NetworkPlayerManager::InstantiatePlayer() {
  // Looks at the heroes anew on each call, so the waiting loop below can notice a partner that
  // appears late. A partner with the fire tag gives "Ice", one with the ice tag gives "Fire", and
  // no partner gives "".
  auto complement = [this]() -> std::string {
    if (PartnerHero(kFireTag)) return "Ice";
    if (PartnerHero(kIceTag)) return "Fire";
    return "";
  };
  std::string element = complement();
  const std::string& chosen = IsMultiplayer::character.Value();
  // The room's words differ from the ones used in the level: "Water" becomes "Ice" here, and any
  // other choice that is not empty becomes "Fire".
  if (element.empty() && !chosen.empty()) element = chosen == "Water" ? "Ice" : "Fire";
  if (element.empty() && !IsRoomHost()) {
    // A generous wait, only so that a host that never comes does not hold the level.
    for (int i = 0; i < 100 && element.empty(); ++i) {
      // One hundred rounds of 0.1 seconds make about ten seconds at most, and the loop ends early
      // once the host's hero is seen.
      co_await Seconds(0.1f);
      element = complement();
    }
  }
  // Reached without an element by a host that had none settled, or by a guest whose wait ran out.
  if (element.empty()) element = FindElementAvaliable();
  Spawn(element);
  InstantiaeChat();
  if (IsRoomHost())
    if (auto* identity = Identity()) net::Send(*identity, calls::MasterInstantiated);
  // The notice stays until a hero is found for each tag, checked every 0.1 seconds with no time
  // limit.
  waitNotice_ = AlertWaitPlayer();
  while (!GameObject::FindWithTag(kFireTag) || !GameObject::FindWithTag(kIceTag)) co_await Seconds(0.1f);
  // The template may not have produced a notice, so the reference is tested first.
  if (waitNotice_) Destroy(waitNotice_.get());
}

void NetworkPlayerManager::Spawn(const std::string& element) {
  const bool ice = element == "Ice";
  // The ice hero comes first in prefabPlayers: "Ice" takes slot 0 and any other element takes slot
  // 1.
  const size_t slot = ice ? 0 : 1;
  auto* scene = net::NetworkScene::Current();
  // On failure nothing is spawned, and myPlayer, playerID and InputManager::fire keep their
  // earlier values.
  if (slot >= prefabPlayers.size() || !scene) {
    LogError("online: no hero template for {} in {}", element, gameObject()->Path());
    return;
  }
  const Vec3 at = ice ? IsMultiplayer::_icePos.Value() : IsMultiplayer::_firePos.Value();
  myPlayer =
      scene->Instantiate(prefabPlayers[slot].path, at,
                         std::string(ice ? object_names::PlayerIceNetwork : object_names::PlayerFireNetwork));
  // Update compares this name to decide which door this device reports, so it must agree with the
  // hero just spawned.
  playerID = ice ? "Ice" : "Fire";
  InputManager::fire = !ice;
}

std::string NetworkPlayerManager::FindElementAvaliable() {
  if (NetworkHero(kFireTag)) {
    if (PartnerHero(kFireTag)) LogDebug("Meu elemento é: Ice");
    return "Ice";
  }
  if (NetworkHero(kIceTag)) {
    const bool mine = !PartnerHero(kIceTag);
    if (!mine) LogDebug("Meu elemento é: Fire");
    return mine ? "Ice" : "Fire";
  }
  // Drawn only when no networked hero of either tag is here yet: 0 gives fire and 1 gives ice.
  return RandomBetween(0, 1) == 0 ? "Fire" : "Ice";
}

GameObject* NetworkPlayerManager::AlertWaitPlayer() {
  GameObject* notice = InstantiateTemplate("UI/CanvasWaitPlayer");
  if (notice) notice->name = "WaitPlayer";
  return notice;
}

void NetworkPlayerManager::RoomIsVisiable(bool value) {
  auto* client = Client();
  if (client && client->IsHost()) client->SetRoomVisible(value);
}

// Start hides one scene hero for each tag, while this pass hides every tagged object found without
// a NetworkIdentity.
void NetworkPlayerManager::DisablePlayersNotNetwork() {
  for (const char* tag : {kFireTag, kIceTag})
    for (GameObject* go : GameObject::FindGameObjectsWithTag(tag))
      if (!Networked(go)) go->SetActive(false);
}

void NetworkPlayerManager::Update() {
  // Counts down and stops at zero: with 0.01 seconds left and a frame of 0.016, the result is 0
  // and not -0.006.
  _requestRestartLevelTime = std::max(0.f, _requestRestartLevelTime - Time::deltaTime);
  // Stands before the connection check, so a request from the host is carried out even if this
  // device has not yet set allConnected.
  if (replaceDiamonds_) ReplaceDiamonds();
  if (!allConnected) {
    if (PlayerCount() < 2) return;
    // Set once, so the block runs for a single frame. The host asks for the diamonds only now,
    // when a partner is in the room to receive the call.
    allConnected = true;
    DisablePlayersNotNetwork();
    if (IsRoomHost())
      if (auto* identity = Identity()) net::Send(*identity, calls::InstantiateKimCuong);
    return;
  }
  auto* identity = Identity();
  if (!identity) return;
  // Each device reports only the door of its own hero. The doorOpen flag is set with the report,
  // so the call goes out once and not on every frame.
  if (!doorOpen && OpenDoor::openFire && playerID == "Fire") {
    doorOpen = true;
    net::Send(*identity, calls::DoorFire, true);
  } else if (!doorOpen && openDoorIce::openIce && playerID == "Ice") {
    doorOpen = true;
    net::Send(*identity, calls::DoorIce, true);
  }
  // The partner's door is opened here by its DoorFire or DoorIce call, so this holds once this
  // device sees both doors open. The win flag keeps the call from being repeated.
  if (OpenDoor::openFire && openDoorIce::openIce && !win) {
    win = true;
    net::Send(*identity, calls::Win, true);
  }
}

// A door is told only by the device that plays its hero.
void NetworkPlayerManager::DoorFire(bool value) {
  GameObject* hero = NetworkHero(kFireTag);
  auto* view = hero ? hero->GetComponent<net::NetworkIdentity>() : nullptr;
  auto* scene = net::NetworkScene::Current();
  // Without a networked fire hero there is no owner to compare with, so the call is dropped. The
  // owner test itself needs a current scene and is passed over when there is none.
  if (!view || (scene && !scene->FromOwnerOf(*view))) {
    LogError("online: \"DoorFire\" dropped: it comes only from the device that plays fire");
    return;
  }
  OpenDoor::openFire = value;
  fireReported_ = true;
  // A partner's "Win" may have arrived before this report, so the check is made again.
  TakeWinWhenDoorsReported();
}

// The counterpart of DoorFire for the ice hero. The two reports may come in either order, since
// both end in the same check.
void NetworkPlayerManager::DoorIce(bool value) {
  GameObject* hero = NetworkHero(kIceTag);
  auto* view = hero ? hero->GetComponent<net::NetworkIdentity>() : nullptr;
  auto* scene = net::NetworkScene::Current();
  if (!view || (scene && !scene->FromOwnerOf(*view))) {
    LogError("online: \"DoorIce\" dropped: it comes only from the device that plays ice");
    return;
  }
  openDoorIce::openIce = value;
  iceReported_ = true;
  TakeWinWhenDoorsReported();
}

// This device's own "Win" counts at once; the partner's once each door has been
// told by the device that plays its hero, so nobody wins a level by saying so.
void NetworkPlayerManager::Win(bool) {
  auto* client = Client();
  auto* scene = net::NetworkScene::Current();
  const net::Player* local = client ? client->LocalPlayer() : nullptr;
  // The sender equals the local actor number when this device's own call comes back to it. Without
  // a scene or a local player there is nothing to compare, and the win is taken directly.
  if (!scene || !local || scene->CallSender() == local->actorNumber) {
    if (InputManager::IM) InputManager::IM->win = true;
    return;
  }
  // The request is remembered because calls can arrive before the door reports. If "Win" comes
  // first and "DoorIce" is the last one missing, the check does nothing now and succeeds when
  // DoorIce runs it.
  winAsked_ = true;
  TakeWinWhenDoorsReported();
}

void NetworkPlayerManager::TakeWinWhenDoorsReported() {
  if (!winAsked_ || !fireReported_ || !iceReported_) return;
  // The request is used up here, so a later door report does not apply the same win again.
  winAsked_ = false;
  if (InputManager::IM) InputManager::IM->win = true;
}

void NetworkPlayerManager::InstantiateKimCuong() {
  if (auto* identity = Identity(); identity && !identity->FromHost()) {
    LogError("online: \"InstantiateKimCuong\" dropped: only the host makes the diamonds");
    return;
  }
  // The scene's diamonds count themselves on their first frame: they are replaced after.
  replaceDiamonds_ = true;
}

void NetworkPlayerManager::ReplaceDiamonds() {
  // Cleared first, so one request leads to one replacement.
  replaceDiamonds_ = false;
  const bool host = IsRoomHost();
  auto* scene = net::NetworkScene::Current();
  KCtext* counter = KCtext::textKC.get();
  // The search runs once before the loop, so the networked diamonds the host creates inside it are
  // not visited and destroyed in turn.
  for (KimCuong* diamond : FindObjectsOfType<KimCuong>()) {
    const int index = diamond->index;
    if (host && scene) {
      // The diamond's index picks its template, so it must lie inside prefabKimCuong. With four
      // templates, 0 to 3 are valid and 4 is only logged.
      if (index >= 0 && index < static_cast<int>(prefabKimCuong.size()))
        scene->Instantiate(prefabKimCuong[index].path, diamond->transform().Position());
      else
        LogError("online: {} has colour code {}, which has no networked diamond",
                 diamond->gameObject()->Path(), index);
    } else if (counter) {
      // The host's diamonds count themselves here instead: only those still in play.
      counter->ForgetKc(index);
    }
    // Applies on both devices and also to a diamond without a networked template, so no scene
    // diamond stays behind as a local copy.
    Destroy(diamond->gameObject());
  }
}

// Notes that the host's InstantiatePlayer has passed its spawn step. A call from anyone else is
// ignored without a log line.
void NetworkPlayerManager::MasterInstantiated() {
  if (auto* identity = Identity(); identity && !identity->FromHost()) return;
  masterElement = true;
}

// Writes a log line and changes no state, so isFinishedCurrentLevel is not affected by this call.
void NetworkPlayerManager::IsFinishedLevel(bool value) {
  if (auto* identity = Identity(); identity && !identity->FromHost()) return;
  LogDebug("online: the host has {}finished this level", value ? "" : "not ");
}

// These values do not belong to one manager. Destroying a level leaves the restart countdown as it
// is, so it has to be set back to zero here.
EF_STATIC_RESET(NetworkPlayerManager) {
  NetworkPlayerManager::instance = nullptr;
  NetworkPlayerManager::_requestRestartLevelTime = 0;
  OnlineMatch::current = nullptr;
}

EF_COMPONENT(NetworkPlayerManager) {
  t.Field("prefabPlayers", &NetworkPlayerManager::prefabPlayers)
      .Field("prefabKimCuong", &NetworkPlayerManager::prefabKimCuong)
      .Field("prefabGameOverUI", &NetworkPlayerManager::prefabGameOverUI)
      .Field("disconnected", &NetworkPlayerManager::disconnected)
      .Field("prefaNextLevel", &NetworkPlayerManager::prefaNextLevel)
      .Field("prefabRestartLevel", &NetworkPlayerManager::prefabRestartLevel)
      .Field("prefabTextAlertRestartLevel", &NetworkPlayerManager::prefabTextAlertRestartLevel)
      .Field("prefabCanvasDragCamera", &NetworkPlayerManager::prefabCanvasDragCamera)
      .Field("prefabPause", &NetworkPlayerManager::prefabPause)
      .Field("prefabPlayerDie", &NetworkPlayerManager::prefabPlayerDie)
      .Field("chat", &NetworkPlayerManager::chat)
      .Field("playerDialogue", &NetworkPlayerManager::playerDialogue)
      .Field("redBox", &NetworkPlayerManager::redBox)
      .Field("blueBox", &NetworkPlayerManager::blueBox)
      .Field("expressionSystem", &NetworkPlayerManager::expressionSystem)
      .Field("playerID", &NetworkPlayerManager::playerID)
      .Field("myPlayer", &NetworkPlayerManager::myPlayer)
      .Field("allConnected", &NetworkPlayerManager::allConnected)
      .Field("doorOpen", &NetworkPlayerManager::doorOpen)
      .Field("win", &NetworkPlayerManager::win)
      .Field("friendDisconnected", &NetworkPlayerManager::friendDisconnected)
      .Field("isPaused", &NetworkPlayerManager::isPaused)
      .Field("masterElement", &NetworkPlayerManager::masterElement)
      .Field("isFinishedCurrentLevel", &NetworkPlayerManager::isFinishedCurrentLevel)
      .Field("_fireGravityScale", &NetworkPlayerManager::_fireGravityScale)
      .Field("_iceGravityScale", &NetworkPlayerManager::_iceGravityScale)
      .Field("_requestRestartLevel", &NetworkPlayerManager::_requestRestartLevel)
      .Field("buttonSwap", &NetworkPlayerManager::buttonSwap)
      .Op("DoorFire", &NetworkPlayerManager::DoorFire)
      .Op("DoorIce", &NetworkPlayerManager::DoorIce)
      .Op("Win", &NetworkPlayerManager::Win)
      .Op("InstantiateKimCuong", &NetworkPlayerManager::InstantiateKimCuong)
      .Op("MasterInstantiated", &NetworkPlayerManager::MasterInstantiated)
      .Op("PauseAnotherPlayer", &NetworkPlayerManager::PauseAnotherPlayer)
      .Op("RestartLevelNetwork", &NetworkPlayerManager::RestartLevelNetwork)
      .Op("RestartButtonAnotherPlayerNetwork", &NetworkPlayerManager::RestartButtonAnotherPlayerNetwork)
      .Op("IsFinishedLevel", &NetworkPlayerManager::IsFinishedLevel)
      .Op("MessageNetwork", &NetworkPlayerManager::MessageNetwork)
      .Op("CheckRestartLevel", &NetworkPlayerManager::CheckRestartLevel)
      .Op("LeaveScene", &NetworkPlayerManager::LeaveScene)
      .Op("NextScene", &NetworkPlayerManager::NextScene);
}

}  // namespace ef
