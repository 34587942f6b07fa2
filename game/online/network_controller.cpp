/*
 * Runs the online menu from the connect panel to the lobby: it sets up the device's identity and
 * nickname, starts the connection and switches panels as the network client reports progress.
 * StartNetwork begins a routine that settles the nickname and asks for a region;
 * OnConnectedToMaster then joins the lobby, and OnJoinedLobby marks the game as online.
 * OnDisconnected and CloseNetwork both undo that state and empty the room list. The connecting_
 * flag spans the whole attempt, and the connect button is disabled alongside it.
 */
#include "game/online/network_controller.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/translate_word.hpp"
#include "game/menu/canvas_wait_to_leave.hpp"
#include "game/online/chat_lobby.hpp"
#include "game/online/filter_words.hpp"
#include "game/online/friend_manager.hpp"
#include "game/online/online_names.hpp"
#include "game/online/online_random.hpp"
#include "game/online/set_region.hpp"
#include "game/state/is_multiplayer.hpp"
#include "net/client/device_identity.hpp"
#include "net/client/net_system.hpp"

namespace ef {
namespace {

// Takes an unset reference without complaint, so panels and labels missing from a scene are
// skipped.
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

std::string Tr(const std::string& english) { return TranslateWord::GetWordTranslated(english); }

}  // namespace

void NetworkController::Awake() {
  instance = this;
  // Registered here so the client's callbacks reach this object; OnDestroy must take it off again,
  // or the client would keep a pointer to a destroyed listener.
  if (auto* client = Client()) client->AddListener(this);
  // One check serves all three inputs. The lambda captures the input pointer by value because the
  // loop variable ends with each pass.
  for (InputField* input : {inputRoomName.get(), inputPassword.get(), enterRoomPassword.get()})
    if (input)
      input->onValueChanged.AddListener([this, input](const std::string&) { CheckRoomAndPasswor(*input); });
  if (searchRoomName)
    searchRoomName->onValueChanged.AddListener([this](const std::string&) { Button_SearchRoom(); });
}

void NetworkController::OnDestroy() {
  if (auto* client = Client()) client->RemoveListener(this);
  // Cleared only while it still points here, so a controller that has since put itself in instance
  // is not wiped out by the end of an older one.
  if (instance.Value() == this) instance = nullptr;
}

void NetworkController::Start() {
  // The identity is handed to the client first, before anything on this screen can start a
  // connection.
  UserID();
  // The status is static and can outlive a controller, so an online state carried into this screen
  // is closed and the player starts unconnected.
  if (IsMultiplayer::Status) CloseNetwork();
  RequestNickname();
}

// Gives null when there is no network system, so callers test the result before using it.
net::NetClient* NetworkController::Client() const {
  auto* system = net::NetSystem::Find();
  return system ? &system->Client() : nullptr;
}

// The id is the device's public key's digest: only the holder of the secret half,
// which never leaves the device, can sign in under it. "UserID" keeps it for the
// screens that show or send it.
void NetworkController::UserID() {
  auto identity = net::LoadOrCreateDeviceIdentity(Settings::Store());
  // An error is logged but does not stop the sign-in by itself; only an invalid key does. In that
  // case the stored "UserID" and the client's identity are left as they were.
  if (!identity.error.empty()) LogError("online: {}", identity.error);
  if (!identity.key.Valid()) return;
  const std::string& id = identity.key.UserId();
  // Written only when it differs, which spares the settings a write at each start.
  if (Settings::GetString("UserID") != id) Settings::SetString("UserID", id);
  if (auto* client = Client()) client->SetIdentity(identity.key);
  LogDebug("Carregando ID: {}", id);
}

std::string NetworkController::ComputeSha256Hash(const std::string& rawData) {
  // The string is sized first because the hash is written straight into its buffer: 32 raw bytes,
  // which become 64 hex characters on return.
  std::string digest(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                     reinterpret_cast<const unsigned char*>(rawData.data()), rawData.size());
  return wire::ToHex(digest);
}

// Brings the screen in line with the stored nickname and returns the name shown. With a stored
// name the input and the alert are hidden and the client is told the name; without one both are
// shown so the player can type.
std::string NetworkController::RequestNickname() {
  if (Settings::HasKey("nickname")) {
    const std::string nickname = Settings::GetString("nickname");
    Show(inputNickname ? Ref<GameObject>(inputNickname->gameObject()) : Ref<GameObject>(), false);
    if (myNickname) {
      myNickname->text = nickname;
      myNickname->gameObject()->SetActive(true);
    }
    Show(alertMessage, false);
    if (auto* client = Client()) client->SetNickname(nickname);
    return nickname;
  }
  // This placeholder is displayed and returned but not stored, so the "nickname" key stays absent
  // and PunStartNetwork still reads the input.
  if (myNickname) myNickname->text = "Unnamed";
  Show(inputNickname ? Ref<GameObject>(inputNickname->gameObject()) : Ref<GameObject>(), true);
  Show(alertMessage, true);
  return myNickname ? myNickname->text : "Unnamed";
}

void NetworkController::StartNetwork() {
  // A press during a running attempt is ignored. The flag is raised inside the routine, once the
  // nickname and the client have been checked.
  if (connecting_) return;
  StartRoutine(PunStartNetwork(), "PunStartNetwork");
}

// Settles the nickname on first use, then asks the client to connect. It ends as soon as the
// request is made; the rest of the sign-in arrives through the callbacks below.
Routine NetworkController::PunStartNetwork() {
  if (!Settings::HasKey("nickname")) {
    const std::string typed = inputNickname ? inputNickname->text : "";
    // An empty refusal means accepted. The word filter is asked only after the name has passed the
    // general check, so the first reason found is the one shown.
    std::string refusal = names::CheckNickname(typed);
    if (refusal.empty() && RefusedByFilter(typed)) refusal = messageNickNameBadWord;
    if (!refusal.empty()) {
      ShowMessage(refusal);
      SetStatus(refusal);
      // Leaves the message up for three seconds before the connect panel is brought back. Nothing
      // has been stored, so the next try reads the input again.
      co_await Seconds(3);
      EnablePanel(static_cast<int>(PanelMultiplayer::Connect));
      co_return;
    }
    // Nothing typed, or a single space, gets a made-up name: a draw of 42 gives "Player42", with
    // no leading zeros.
    const std::string nickname =
        typed.empty() || typed == " " ? "Player" + std::to_string(RandomBetween(0, 9999)) : typed;
    // Must be stored before RequestNickname, which looks for this key to decide whether to show
    // the name or the input.
    Settings::SetString("nickname", nickname);
    Settings::Save();
    RequestNickname();
  }
  auto* client = Client();
  if (!client) {
    LogError("online: the game has no network system");
    SetStatus("The network is not available.");
    co_return;
  }
  const std::string region = ServerSettings::RegionToUse();
  if (IsMultiplayer::regionChosen.Value().empty())
    LogDebug("connecting to auto region!");
  else
    LogDebug("connecting to region chosen!");
  Show(Button_CancelAll, false);
  // Raised before the request goes out. If the request is accepted, the flag and the disabled
  // button stay until OnJoinedLobby or OnDisconnected releases them.
  connecting_ = true;
  if (buttonConnect) buttonConnect->SetInteractable(false);
  SetStatus("Connecting...");
  client->SetNickname(Settings::GetString("nickname"));
  // A request refused on the spot releases the flag and the button here, so the player can try
  // again.
  if (!client->ConnectToRegion(region)) {
    connecting_ = false;
    if (buttonConnect) buttonConnect->SetInteractable(true);
  }
}

// The connection is made; the host's level loads take the other device along.
void NetworkController::OnConnectedToMaster() {
  if (auto* scene = net::NetworkScene::Current()) scene->SetAutomaticallySyncScene(true);
  // Being connected is only half the way: the online status and the lobby panel wait for
  // OnJoinedLobby.
  if (auto* client = Client()) client->JoinLobby();
}

void NetworkController::OnJoinedLobby() {
  connecting_ = false;
  if (buttonConnect) buttonConnect->SetInteractable(true);
  IsMultiplayer::Status = true;
  const std::string nickname = RequestNickname();
  // Set without notifying, so filling in the stored name does not run the input's change
  // listeners.
  if (inputNickname) inputNickname->SetTextWithoutNotify(nickname);
  if (auto* client = Client()) client->SetNickname(nickname);
  SetStatus("");
  Log("online: in the lobby as {}", nickname);
  // With isUpdate set, this join leaves the panels as they are. The flag is used up here, so the
  // next join opens the lobby panel again.
  if (isUpdate)
    isUpdate = false;
  else
    EnablePanel(static_cast<int>(PanelMultiplayer::Lobby));
  Show(Button_CancelAll, true);
}

// Whatever ended the connection, the player is back on the connect panel and told why.
void NetworkController::OnDisconnected(const net::DisconnectInfo& info) {
  connecting_ = false;
  if (buttonConnect) buttonConnect->SetInteractable(true);
  IsMultiplayer::Status = false;
  // Dropped so that an update cut short does not keep the next join from opening the lobby panel.
  isUpdate = false;
  // The entries and the cache go together, since an entry looks its room up in the cache by name.
  DestroyEntries();
  roomCache.clear();
  if (ChatLobby* chat = ChatLobby::instance) chat->Clear();
  Show(panelInvite, false);
  if (FriendManager* friends = FriendManager::instance) friends->PartnerGone();
  CanvasWaitToLeave::DeleteMessage();
  const std::string reason = names::DisconnectReason(info);
  // An empty reason clears the status line and is not logged.
  SetStatus(reason);
  if (!reason.empty()) Log("online: {}", reason);
  // A disconnection the player asked for comes from a button that picks the panel itself.
  if (info.cause != net::DisconnectCause::ClientRequest)
    EnablePanel(static_cast<int>(PanelMultiplayer::Connect));
}

// Resets the online state itself rather than leaving it to OnDisconnected, so it is also right
// when there is no client. It hides the waiting panel but picks no other; that is left to the
// caller.
void NetworkController::CloseNetwork() {
  if (auto* client = Client()) client->Disconnect();
  connecting_ = false;
  IsMultiplayer::Status = false;
  Show(panelWaiting, false);
  DestroyEntries();
  roomCache.clear();
}

void NetworkController::CloseOnline() {
  CloseNetwork();
  EnablePanel(-1);
}

// Hides all nine panels first, then shows the one or two that belong to the number. Callers
// therefore need not know which panel was open before.
void NetworkController::EnablePanel(int panel) {
  for (auto* p : {&panelConnect, &panelCreateRoom, &panelLobby, &panelOptions, &panelSearchRoom,
                  &panelPassword, &panelRoom, &panelWaiting, &panelFriend})
    Show(*p, false);
  // Most choices keep the lobby visible together with a second panel; Connect and CreateRoom stand
  // alone.
  auto show = [](const Ref<GameObject>& first, const Ref<GameObject>& second) {
    Show(first, true);
    Show(second, true);
  };
  // A number that matches no case shows nothing, so every panel stays hidden.
  switch (static_cast<PanelMultiplayer>(panel)) {
    case PanelMultiplayer::Connect:
      return Show(panelConnect, true);
    case PanelMultiplayer::Waiting:
      return show(panelLobby, panelWaiting);
    case PanelMultiplayer::Options:
      return show(panelLobby, panelOptions);
    case PanelMultiplayer::Lobby:
      return show(panelOptions, panelLobby);
    case PanelMultiplayer::SearchRoom:
      return show(panelLobby, panelSearchRoom);
    case PanelMultiplayer::CreateRoom:
      return Show(panelCreateRoom, true);
    case PanelMultiplayer::Password:
      return show(panelLobby, panelPassword);
    case PanelMultiplayer::Room:
      return show(panelLobby, panelRoom);
    case PanelMultiplayer::Friend:
      return show(panelLobby, panelFriend);
  }
}

void NetworkController::OpenPanelMultiplayerMode() { Show(panelLobby, false); }

void NetworkController::ShowMessage(const std::string& english, float seconds) {
  LogDebug("online: {}", english);
  // The message on screen is removed first, so a new one replaces it instead of joining it. The
  // log keeps the English text and the player sees the translation.
  CanvasWaitToLeave::DeleteMessage();
  CanvasWaitToLeave::ShowMessageFor(Tr(english), seconds);
}

void NetworkController::SetStatus(const std::string& english) {
  // An empty text clears the line and skips the translation.
  if (textStatus) textStatus->text = english.empty() ? "" : Tr(english);
}

bool NetworkController::RefusedByFilter(const std::string& text) const {
  // Without a filter no text is refused.
  const FilterWords* filter = FilterWords::Find();
  return filter && filter->CheckWord(text);
}

// Static state can outlast the objects it points to, so the reset drops the pointer to the
// controller.
EF_STATIC_RESET(NetworkController) { NetworkController::instance = nullptr; }

// Required() marks the field named just before it, so a new field must not be put between a field
// and its Required().
EF_COMPONENT(NetworkController) {
  t.Field("inputNickname", &NetworkController::inputNickname)
      .Required()
      .Field("myNickname", &NetworkController::myNickname)
      .Required()
      .Field("alertMessage", &NetworkController::alertMessage)
      .Field("Button_CancelAll", &NetworkController::Button_CancelAll)
      .Field("textStatus", &NetworkController::textStatus)
      .Field("buttonConnect", &NetworkController::buttonConnect)
      .Field("messageNickNameBadWord", &NetworkController::messageNickNameBadWord)
      .Field("panelConnect", &NetworkController::panelConnect)
      .Required()
      .Field("panelCreateRoom", &NetworkController::panelCreateRoom)
      .Required()
      .Field("panelLobby", &NetworkController::panelLobby)
      .Required()
      .Field("panelOptions", &NetworkController::panelOptions)
      .Required()
      .Field("panelSearchRoom", &NetworkController::panelSearchRoom)
      .Required()
      .Field("panelPassword", &NetworkController::panelPassword)
      .Required()
      .Field("panelRoom", &NetworkController::panelRoom)
      .Required()
      .Field("panelWaiting", &NetworkController::panelWaiting)
      .Required()
      .Field("panelFriend", &NetworkController::panelFriend)
      .Required()
      .Field("inputRoomName", &NetworkController::inputRoomName)
      .Required()
      .Field("inputPassword", &NetworkController::inputPassword)
      .Required()
      .Field("enterRoomPassword", &NetworkController::enterRoomPassword)
      .Required()
      .Field("searchRoomName", &NetworkController::searchRoomName)
      .Field("privateRoomName", &NetworkController::privateRoomName)
      .Field("roomPassword", &NetworkController::roomPassword)
      .Field("incorrectPassword", &NetworkController::incorrectPassword)
      .Field("textIncorrectPassword", &NetworkController::textIncorrectPassword)
      .Field("isIncorrectPassword", &NetworkController::isIncorrectPassword)
      .Field("sfx_privateRoomPassFail", &NetworkController::sfx_privateRoomPassFail)
      .Field("prefabRoom", &NetworkController::prefabRoom)
      .Field("roomContent", &NetworkController::roomContent)
      .Required()
      .Field("roomPrefab", &NetworkController::roomPrefab)
      .Field("isUpdate", &NetworkController::isUpdate)
      .Field("panelRoomButtonLeave", &NetworkController::panelRoomButtonLeave)
      .Field("textOtherPlayer", &NetworkController::textOtherPlayer)
      .Field("textRoomName", &NetworkController::textRoomName)
      .Field("textWaiting", &NetworkController::textWaiting)
      .Field("partnerPresent", &NetworkController::partnerPresent)
      .Field("messageLeavingRoom", &NetworkController::messageLeavingRoom)
      .Field("textRoomCount", &NetworkController::textRoomCount)
      .Field("textPlayerEnteredRoom", &NetworkController::textPlayerEnteredRoom)
      .Field("playerEnteredRoom", &NetworkController::playerEnteredRoom)
      .Field("textPlayerLeftRoom", &NetworkController::textPlayerLeftRoom)
      .Field("playerLeftRoom", &NetworkController::playerLeftRoom)
      .Field("chooseCharacter", &NetworkController::chooseCharacter)
      .Field("buttonFireCheck", &NetworkController::buttonFireCheck)
      .Field("buttonWaterCheck", &NetworkController::buttonWaterCheck)
      .Field("fireCheck", &NetworkController::fireCheck)
      .Field("waterCheck", &NetworkController::waterCheck)
      .Field("isReadyMaster", &NetworkController::isReadyMaster)
      .Field("isReady", &NetworkController::isReady)
      .Field("textCountdown", &NetworkController::textCountdown)
      .Field("panelInvite", &NetworkController::panelInvite)
      .Field("buttonAccept", &NetworkController::buttonAccept)
      .Field("buttonDecline", &NetworkController::buttonDecline)
      .Field("inviteRejected", &NetworkController::inviteRejected)
      .Field("contentInviteRejected", &NetworkController::contentInviteRejected)
      .Field("declinedInvites", &NetworkController::declinedInvites)
      .Op("StartNetwork", &NetworkController::StartNetwork)
      .Op("CloseNetwork", &NetworkController::CloseNetwork)
      .Op("CloseOnline", &NetworkController::CloseOnline)
      .Op("EnablePanel", &NetworkController::EnablePanel)
      .Op("OpenPanelMultiplayerMode", &NetworkController::OpenPanelMultiplayerMode)
      .Op("RoomList", &NetworkController::RoomList)
      .Op("CreateRoom", &NetworkController::CreateRoom)
      .Op("JoinPublicRoom", &NetworkController::JoinPublicRoom)
      .Op("JoinRandomRoom", &NetworkController::JoinRandomRoom)
      .Op("JoinPrivateRoom", &NetworkController::JoinPrivateRoom)
      .Op("UpdateLobby", &NetworkController::UpdateLobby)
      .Op("Button_SearchRoom", &NetworkController::Button_SearchRoom)
      .Op("Button_OpenAllRoom", &NetworkController::Button_OpenAllRoom)
      .Op("LeftRoom", &NetworkController::LeftRoom)
      .Op("CharacterChosen", &NetworkController::CharacterChosen)
      .Op("PunCharacterChosen", &NetworkController::PunCharacterChosen)
      .Op("IsReady", &NetworkController::IsReady)
      .Op("IsReadyMasterNetwork", &NetworkController::IsReadyMasterNetwork)
      .Op("IsReadyAnotherPlayerNetwork", &NetworkController::IsReadyAnotherPlayerNetwork)
      .Op("GoToLevel", &NetworkController::GoToLevel)
      .Op("Friends", &NetworkController::Friends)
      .Op("InviteFriendToRoom", &NetworkController::InviteFriendToRoom);
}

}  // namespace ef
