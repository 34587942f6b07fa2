#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/template_ref.hpp"
#include "net/client/client_listener.hpp"
#include "net/client/net_types.hpp"

namespace ef {

class AudioSource;
class Button;
class InputField;
class Text;
namespace net {
class NetClient;
}

// The online screen's panel combinations, shown by NetworkController::EnablePanel.
enum class PanelMultiplayer {
  Connect = 0,
  Waiting = 1,
  Options = 2,
  Lobby = 3,
  SearchRoom = 4,
  CreateRoom = 5,
  Password = 6,
  Room = 7,
  Friend = 8,
};

// The online screen of the menu: the device's identity and nickname, the connection
// in a region, the lobby list with its cache and search, creating, joining and
// leaving rooms, and which panels show. Every service notice reaches it between
// frames; nothing here waits on the network, so the menu never stalls.
class NetworkController : public Component, public net::ClientListener {
 public:
  static inline PerEngine<NetworkController*> instance{nullptr};

  // Connection and identity.
  Ref<InputField> inputNickname;
  Ref<Text> myNickname;
  Ref<GameObject> alertMessage;
  Ref<GameObject> Button_CancelAll;
  Ref<Text> textStatus;  // why the last connection ended, or that one is being made
  Ref<Button> buttonConnect;
  std::string messageNickNameBadWord = "This word is prohibited within the game.";

  // The nine panels, in the order EnablePanel hides them.
  Ref<GameObject> panelConnect, panelCreateRoom, panelLobby, panelOptions, panelSearchRoom, panelPassword,
      panelRoom, panelWaiting, panelFriend;

  // Lobby and rooms.
  Ref<InputField> inputRoomName, inputPassword, enterRoomPassword, searchRoomName;
  std::string privateRoomName;
  std::string roomPassword;
  Ref<GameObject> incorrectPassword;
  Ref<Text> textIncorrectPassword;
  bool isIncorrectPassword = false;
  Ref<AudioSource> sfx_privateRoomPassFail;
  TemplateRef prefabRoom;
  Ref<GameObject> roomContent;
  std::vector<net::RoomInfo> roomCache;
  std::vector<Ref<GameObject>> roomPrefab;
  std::vector<net::RoomInfo> roomDeclined;
  bool isUpdate = false;
  Ref<Button> panelRoomButtonLeave;
  Ref<Text> textOtherPlayer;
  Ref<Text> textRoomName;
  Ref<Text> textWaiting;
  Ref<GameObject> partnerPresent;  // shown while the room holds a second player
  std::string messageLeavingRoom = "Leaving the room, please wait.";

  // The room before the match: who plays which element, readiness and the start.
  Ref<Text> textRoomCount;
  Ref<Text> textPlayerEnteredRoom, textPlayerLeftRoom;
  Ref<GameObject> playerEnteredRoom, playerLeftRoom;
  net::Player currentOtherPlayer;
  Ref<GameObject> chooseCharacter;
  Ref<GameObject> buttonFireCheck, buttonWaterCheck;
  Ref<GameObject> fireCheck, waterCheck;
  bool isReadyMaster = false;  // the host is ready
  bool isReady = false;        // the host's partner is ready
  Ref<Text> textCountdown;

  // Invitations between friends: the panel that offers one, and the declined ones.
  Ref<GameObject> panelInvite;
  Ref<Button> buttonAccept, buttonDecline;
  TemplateRef inviteRejected;
  Ref<GameObject> contentInviteRejected;
  Ref<GameObject> declinedInvites;  // shown while any declined invitation is listed

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The room's "objects destroyed" notice keeps its own name beside the component's end.
  using net::ClientListener::OnDestroy;

  // Connection (the menu's online screen).
  void UserID();
  std::string RequestNickname();
  void StartNetwork();
  void CloseNetwork();
  // Closes the online screen and goes back to the menu, disconnecting first.
  void CloseOnline();
  void EnablePanel(int panel);
  void OpenPanelMultiplayerMode();
  static std::string ComputeSha256Hash(const std::string& rawData);

  // Lobby and rooms.
  void RoomList();
  void CreateRoom();
  void CheckRoomAndPasswor(InputField& input);
  void JoinPublicRoom(std::string roomName);
  void JoinRandomRoom();
  void JoinPrivateRoom();
  void UpdateLobby();
  void ClearRoom();
  void Button_SearchRoom();
  void Button_OpenAllRoom();
  void LeftRoom();
  std::string GetTextOtherPlayerTranslated() const;
  // A tap on a list entry for a room that is full or closed: says so, joins nothing.
  void RefuseEntry(const net::RoomInfo& room);
  const net::RoomInfo* CachedRoom(const std::string& listedName) const;

  // Element choice, readiness and the start of the match.
  void SelectionCharacterIsMasterClient();
  void CharacterChosen(std::string characterName);
  void PunCharacterChosen(std::string characterName);
  void ClearReady();
  void ResetCharacterChosen();
  void IsReady();
  void IsReadyMasterNetwork(bool value);
  void IsReadyAnotherPlayerNetwork(bool value);
  void GoToLevel();

  // Friends: presence and invitations.
  void Friends();
  void FriendOnline(GameObject* entry, const std::string& userId, bool blocked);
  void FriendOffline(GameObject* entry, const std::string& userId, bool blocked);
  void InviteFriendToRoom(std::string friendId);
  void CheckFriendInvitation(const net::RoomInfo& room, GameObject* entry);
  // A tap on an invitation's list entry offers it again.
  void OfferInvitation(const std::string& listedName);

  // Service notices.
  void OnConnectedToMaster() override;
  void OnJoinedLobby() override;
  void OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(net::ErrorCode code, const std::string& message) override;
  void OnJoinRoomFailed(net::ErrorCode code, const std::string& message) override;
  void OnLeftRoom() override;
  void OnPlayerEnteredRoom(const net::Player& player) override;
  void OnPlayerLeftRoom(const net::Player& player) override;
  void OnDisconnected(const net::DisconnectInfo& info) override;
  void OnFriendListUpdate(const std::vector<net::FriendInfo>& friends) override;

 private:
  int declinedEntriesMade_ = 0;  // names each declined entry apart from the others
  Routine PunStartNetwork();
  Routine LeaveRoutine();
  Routine IncorrectPasswordNotice(std::string text);
  net::NetClient* Client() const;
  void ShowMessage(const std::string& english, float seconds = 3);
  void SetStatus(const std::string& english);
  void ShowRoom();
  void RebuildEntries();
  void ApplySearch();
  void DestroyEntries();
  void PlayFailSound();
  bool RefusedByFilter(const std::string& text) const;
  void JoinWithRandomName();
  void ShowRoomCount();
  void ShowCharacterMarks();
  Routine HideNotice(Ref<GameObject> notice);
  bool CallFromHost() const;
  void WireFriendEntry(GameObject* entry, const std::string& userId, bool blocked, bool online);
  void AddDeclinedEntry(const net::RoomInfo& room, const std::string& title);
  void ShowDeclinedInvites();

  bool connecting_ = false;
  std::string acceptedInvitation_;  // the invitation room being joined or last joined
};

}  // namespace ef
