// The room duties of NetworkController before a match: the host settles who plays
// which element, both players mark themselves ready, and the host starts the level.
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/translate_word.hpp"
#include "game/online/chat_lobby.hpp"
#include "game/online/choose_level.hpp"
#include "game/online/friend_manager.hpp"
#include "game/online/network_controller.hpp"
#include "game/online/online_random.hpp"
#include "game/online/room_protocol.hpp"
#include "game/state/is_multiplayer.hpp"
#include "net/client/net_client.hpp"
#include "net/client/network_identity.hpp"
#include "net/client/network_scene.hpp"

namespace ef {
namespace {

// Both HideNotice timers wait this long, so the entered and left notices stay up equally.
constexpr float kNoticeSeconds = 3;

// An empty reference is skipped, so an object that is not assigned does not stop the rest of a
// handler.
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void EnableButton(const Ref<GameObject>& object, bool enabled) {
  if (Button* button = object ? object->GetComponent<Button>() : nullptr) button->SetInteractable(enabled);
}

std::string Tr(const std::string& english) { return TranslateWord::GetWordTranslated(english); }

}  // namespace

// An object without a NetworkIdentity answers true, so handlers that accept only the host's calls
// still run on it.
bool NetworkController::CallFromHost() const {
  auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
  return !identity || identity->FromHost();
}

void NetworkController::ShowRoomCount() {
  auto* client = Client();
  if (textRoomCount && client)
    textRoomCount->text = std::to_string(client->PlayerCount()) + Tr("/2  Players");
}

// Each mark is compared on its own, so a stored character that matches neither word hides both.
void NetworkController::ShowCharacterMarks() {
  const std::string& character = IsMultiplayer::character.Value();
  Show(fireCheck, character == words::ChosenFire);
  Show(waterCheck, character == words::ChosenWater);
}

// The host draws its element when it makes the room and may change it; the other
// player has no choice and receives the complement.
void NetworkController::SelectionCharacterIsMasterClient() {
  LogDebug("SelectionCharacterIsMasterClient");
  Show(chooseCharacter, true);
  auto* client = Client();
  const bool host = client && client->IsHost();
  EnableButton(buttonFireCheck, host);
  EnableButton(buttonWaterCheck, host);
  if (!host) return;
  // The draw goes through CharacterChosen, so it is stored, marked and sent exactly like a choice
  // made by hand: 1 gives Water, 0 gives Fire.
  CharacterChosen(RandomBetween(0, 1) == 1 ? "Water" : "Fire");
}

// Stores the host's element and sends the opposite one. For example, "Ice" is stored as
// words::ChosenWater and words::ChosenFire is sent.
void NetworkController::CharacterChosen(std::string characterName) {
  auto* client = Client();
  // Only a guest inside a room is turned away. With no client or outside a room, the choice is
  // still stored and marked on this device.
  if (client && client->InRoom() && !client->IsHost()) return;
  std::string_view complement;
  if (characterName == words::ChosenFire) {
    IsMultiplayer::character = std::string(words::ChosenFire);
    complement = words::ChosenWater;
  } else if (characterName == words::ChosenWater || characterName == "Ice") {
    IsMultiplayer::character = std::string(words::ChosenWater);
    complement = words::ChosenFire;
  } else {
    // An unknown name changes nothing: the earlier choice and its mark stay, and no call is sent.
    return;
  }
  ShowCharacterMarks();
  if (auto* identity = gameObject()->GetComponent<net::NetworkIdentity>())
    net::Send(*identity, calls::PunCharacterChosen, std::string(complement));
}

// The name that arrives is already the receiver's own element, so it is stored without swapping:
// when the host picks words::ChosenFire, this handler gets words::ChosenWater.
void NetworkController::PunCharacterChosen(std::string characterName) {
  if (!CallFromHost()) return;
  // "Ice" is not accepted here, although CharacterChosen takes it, because the sender has already
  // turned it into one of the two words.
  if (characterName != words::ChosenFire && characterName != words::ChosenWater) {
    LogError("online: \"PunCharacterChosen\" dropped: \"{}\" is not an element", characterName.substr(0, 32));
    return;
  }
  // This also empties the stored character, so it must come before the new one is assigned.
  ResetCharacterChosen();
  IsMultiplayer::character = characterName;
  ShowCharacterMarks();
}

void NetworkController::ResetCharacterChosen() {
  Show(waterCheck, false);
  Show(fireCheck, false);
  IsMultiplayer::character = std::string();
}

// The host keeps its element when its partner goes: the next partner is sent the
// complement again, so the two never play one element.
void NetworkController::ClearReady() {
  if (ChooseLevel* levels = ChooseLevel::instance) levels->ClearToggles();
  if (ChatLobby* chat = ChatLobby::instance) chat->Clear();
  isReadyMaster = false;
  isReady = false;
  auto* client = Client();
  // A host in its room gets its choice back. Anyone else falls through to the reset at the end and
  // is left without an element until one is sent.
  if (client && client->InRoom() && client->IsHost()) {
    EnableButton(buttonFireCheck, true);
    EnableButton(buttonWaterCheck, true);
    // Only a host with no element draws a new one. An existing choice goes out again when
    // OnPlayerEnteredRoom calls CharacterChosen.
    if (IsMultiplayer::character->empty()) CharacterChosen(RandomBetween(0, 1) == 1 ? "Water" : "Fire");
    return;
  }
  ResetCharacterChosen();
}

// Works as a toggle by sending the opposite of the current flag. The flag itself is not touched
// here; it changes when the matching handler runs.
void NetworkController::IsReady() {
  auto* client = Client();
  auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
  if (!client || !client->InRoom() || !identity) return;
  if (client->IsHost())
    net::Send(*identity, calls::IsReadyMasterNetwork, !isReadyMaster);
  else
    net::Send(*identity, calls::IsReadyAnotherPlayerNetwork, !isReady);
}

void NetworkController::IsReadyMasterNetwork(bool value) {
  if (!CallFromHost()) return;
  isReadyMaster = value;
}

// The partner's readiness is the partner's to give.
void NetworkController::IsReadyAnotherPlayerNetwork(bool value) {
  // CallFromHost is also true when there is no NetworkIdentity, so such a call is dropped as well.
  if (CallFromHost()) {
    LogError("online: \"IsReadyAnotherPlayerNetwork\" dropped: the host cannot make its partner ready");
    return;
  }
  isReady = value;
}

// The level loads only from the host's device, with at least two players in the room and both
// ready flags set. A press at any other time does nothing.
void NetworkController::GoToLevel() {
  auto* client = Client();
  ChooseLevel* levels = ChooseLevel::instance;
  if (!client || !levels || client->PlayerCount() <= 1 || !isReady || !isReadyMaster || !client->IsHost())
    return;
  LogDebug("Entrando em: {}", levels->levelName);
  if (auto* scene = net::NetworkScene::Current()) scene->LoadLevel(levels->levelName);
}

// The reference is taken by value because the coroutine keeps its own copy across the wait; a
// reference parameter could dangle by the time the notice is hidden.
Routine NetworkController::HideNotice(Ref<GameObject> notice) {
  co_await Seconds(kNoticeSeconds);
  Show(notice, false);
}

void NetworkController::OnPlayerEnteredRoom(const net::Player& player) {
  ShowRoomCount();
  if (textPlayerEnteredRoom) textPlayerEnteredRoom->text = player.nickName + " " + Tr("entered the room.");
  // The opposite notice goes first, so leaving and returning within three seconds does not leave
  // both on screen.
  Show(playerLeftRoom, false);
  Show(playerEnteredRoom, true);
  if (playerEnteredRoom) StartRoutine(HideNotice(playerEnteredRoom), "HideEntered");
  currentOtherPlayer = player;
  ShowRoom();
  // The newcomer learns the element left for it from the host's last choice.
  auto* client = Client();
  if (client && client->IsHost() && !IsMultiplayer::character->empty())
    CharacterChosen(IsMultiplayer::character);
}

void NetworkController::OnPlayerLeftRoom(const net::Player& player) {
  if (textPlayerLeftRoom) textPlayerLeftRoom->text = player.nickName + " " + Tr("left the room.");
  ShowRoomCount();
  Show(playerEnteredRoom, false);
  Show(playerLeftRoom, true);
  if (playerLeftRoom) StartRoutine(HideNotice(playerLeftRoom), "HideLeft");
  currentOtherPlayer = {};
  if (FriendManager* friends = FriendManager::instance) friends->PartnerGone();
  // Clearing both ready flags before ShowRoom means the next partner starts unready, and GoToLevel
  // stays blocked until both have confirmed again.
  ClearReady();
  ShowRoom();
}

}  // namespace ef
