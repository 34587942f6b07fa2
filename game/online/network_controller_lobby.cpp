// The lobby and room duties of NetworkController: the list and its cache, search,
// creating and joining rooms (public, with a password, at random) and leaving.
#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/translate_word.hpp"
#include "game/menu/canvas_wait_to_leave.hpp"
#include "game/online/friend_manager.hpp"
#include "game/online/lobby_entries.hpp"
#include "game/online/network_controller.hpp"
#include "game/online/online_names.hpp"
#include "game/online/online_random.hpp"
#include "net/client/net_client.hpp"

namespace ef {
namespace {

// Turns the player's lobby actions into requests to the client, and the client's notices into
// panels and list entries. A request that is taken shows the waiting panel; one that is not leaves
// the screen as it was. The outcome arrives later in OnJoinedRoom, one of the failure notices or
// OnLeftRoom, each of which picks the next panel. OnRoomListUpdate merges changes into roomCache
// and rebuilds roomPrefab from it, and the search then just hides or shows those entries. In room
// names "/" sets off a password and "@" marks an invitation, and the methods here rely on both.
constexpr int kRoomPlayers = 2;

net::RoomOptions GameRoomOptions() {
  net::RoomOptions options;
  options.maxPlayers = kRoomPlayers;
  options.isVisible = true;
  options.publishUserId = true;
  return options;
}

bool IsFull(const net::RoomInfo& room) {
  // A maximum of zero or less is read as the game's own two places, so a room with 2 players and a
  // maximum of 0 counts as full.
  const int max = room.maxPlayers > 0 ? room.maxPlayers : kRoomPlayers;
  return room.playerCount >= max;
}

// What the list shows as the room's name: a locked room without its trailing "/".
std::string ShownName(const net::RoomInfo& room) {
  // Cutting at the first "/" also hides a password that follows it: "Den/" and "Den/abc" both show
  // as "Den".
  const size_t slash = room.name.find('/');
  return slash == std::string::npos ? room.name : room.name.substr(0, slash);
}

// This is a looser test than ParseInvitation: one "@" is enough here, while the parser wants
// exactly two.
bool IsInvitation(const net::RoomInfo& room) { return room.name.find('@') != std::string::npos; }

Text* ChildText(GameObject* entry, const char* path) {
  // The entry is used unchecked and must not be null; a missing child or label gives null.
  Transform* child = entry->transform().Find(path);
  return child ? child->gameObject()->GetComponent<Text>() : nullptr;
}

int Panel(PanelMultiplayer panel) { return static_cast<int>(panel); }

}  // namespace

void NetworkController::RoomList() { EnablePanel(Panel(PanelMultiplayer::SearchRoom)); }

void NetworkController::CheckRoomAndPasswor(InputField& input) {
  // "/" separates name and password, so it is removed from what is typed: "a/b/" becomes "ab". The
  // text is set without notifying, so the correction does not count as another edit.
  if (input.text.find('/') == std::string::npos) return;
  std::string cleaned = input.text;
  std::erase(cleaned, '/');
  input.SetTextWithoutNotify(cleaned);
}

void NetworkController::CreateRoom() {
  auto* client = Client();
  std::string name = inputRoomName ? inputRoomName->text : "";
  const std::string password = inputPassword ? inputPassword->text : "";
  // The word filter looks at both fields before the format checks, and a hit in either empties
  // both.
  if (RefusedByFilter(name) || RefusedByFilter(password)) {
    if (inputRoomName) inputRoomName->SetText("");
    if (inputPassword) inputPassword->SetText("");
    ShowMessage(messageNickNameBadWord);
    return;
  }
  // Both checks return the reason for a refusal, or an empty string when the text passes. The
  // password is checked after the name has passed, so one reason shows at a time.
  std::string refusal = names::CheckRoomName(name);
  if (refusal.empty()) refusal = names::CheckPassword(password);
  if (!refusal.empty()) {
    ShowMessage(refusal);
    return;
  }
  // A blank name falls back to the nickname, and an empty nickname to a numbered title such as
  // "Room [4821]".
  if (name.empty() || name == " ") name = RequestNickname();
  if (name.empty()) name = "Room [" + std::to_string(RandomBetween(1000, 9999)) + "]";
  // The password travels inside the name: "Den" with "abc" is created as "Den/abc", the same form
  // JoinPrivateRoom builds to enter it.
  if (!password.empty()) name += "/" + password;
  if (!client || !client->CreateRoom(name, GameRoomOptions())) return;
  if (textWaiting) textWaiting->text = TranslateWord::GetWordTranslated("Making the room…");
  EnablePanel(Panel(PanelMultiplayer::Waiting));
}

void NetworkController::JoinPublicRoom(std::string roomName) {
  auto* client = Client();
  if (!client || !client->JoinRoom(roomName)) return;
  if (textWaiting) textWaiting->text = TranslateWord::GetWordTranslated("Joining the room…");
  EnablePanel(Panel(PanelMultiplayer::Waiting));
}

// Only rooms a player can take: public, open, with a free place, no invitation.
void NetworkController::JoinRandomRoom() {
  // The candidates point into roomCache and are used up before this method returns, so no list
  // update can come between.
  std::vector<const net::RoomInfo*> candidates;
  for (const auto& room : roomCache)
    if (!room.isLocked && room.name.find('/') == std::string::npos && !IsInvitation(room) && room.isOpen &&
        !IsFull(room))
      candidates.push_back(&room);
  if (candidates.empty()) return JoinWithRandomName();
  // With three candidates the bounds are 0 and 2, so the last index is size - 1. The empty case
  // has already left through JoinWithRandomName.
  JoinPublicRoom(candidates[RandomBetween(0, static_cast<int>(candidates.size()) - 1)]->name);
}

void NetworkController::JoinWithRandomName() {
  auto* client = Client();
  // "Ana" with 512 gives "Ana[512]". The request joins a room of that name or creates it, so the
  // player gets a room to wait in when no listed one fits.
  const std::string name = RequestNickname() + "[" + std::to_string(RandomBetween(100, 899)) + "]";
  if (!client || !client->JoinOrCreateRoom(name, GameRoomOptions())) return;
  if (textWaiting) textWaiting->text = TranslateWord::GetWordTranslated("Joining the room…");
  EnablePanel(Panel(PanelMultiplayer::Waiting));
}

// The server alone knows the password: the typed text goes to it as part of the
// room's name, and it answers with the room or with "wrong password".
void NetworkController::JoinPrivateRoom() {
  const std::string typed = enterRoomPassword ? enterRoomPassword->text : "";
  // An empty or badly formed password is refused on the device without asking the server. The flag
  // keeps a second notice from starting while one is showing.
  if (typed.empty() || !names::CheckPassword(typed).empty()) {
    if (!isIncorrectPassword) StartRoutine(IncorrectPasswordNotice("Wrong password"), "IncorrectPassword");
    return;
  }
  auto* client = Client();
  // privateRoomName has to hold the name without its "/": "Den" and "abc" are sent as "Den/abc".
  if (!client || !client->JoinRoom(privateRoomName + "/" + typed)) return;
  // The field is emptied once the request is taken; after a local refusal the text stays so it can
  // be corrected.
  if (enterRoomPassword) enterRoomPassword->SetTextWithoutNotify("");
  if (textWaiting) textWaiting->text = TranslateWord::GetWordTranslated("Joining the room…");
  EnablePanel(Panel(PanelMultiplayer::Waiting));
}

// The text is taken by value because a routine can outlive the caller's string. The flag stays set
// for the second the notice shows, and callers test it before starting another.
Routine NetworkController::IncorrectPasswordNotice(std::string text) {
  isIncorrectPassword = true;
  if (textIncorrectPassword) textIncorrectPassword->text = TranslateWord::GetWordTranslated(text);
  if (incorrectPassword) incorrectPassword->SetActive(true);
  PlayFailSound();
  co_await Seconds(1);
  if (incorrectPassword) incorrectPassword->SetActive(false);
  isIncorrectPassword = false;
}

void NetworkController::PlayFailSound() {
  if (sfx_privateRoomPassFail) sfx_privateRoomPassFail->Play();
}

void NetworkController::RefuseEntry(const net::RoomInfo& room) {
  // The closed state wins: a room both full and closed is reported as closed.
  ShowMessage(room.isOpen ? "This room is full." : "This room is closed.");
  PlayFailSound();
}

const net::RoomInfo* NetworkController::CachedRoom(const std::string& listedName) const {
  // The full listed name must match, including any "/" or "@". The pointer leads into roomCache
  // and is good until the cache next changes.
  for (const auto& room : roomCache)
    if (room.name == listedName) return &room;
  return nullptr;
}

void NetworkController::OnJoinedRoom() {
  CanvasWaitToLeave::DeleteMessage();
  SelectionCharacterIsMasterClient();
  ShowRoomCount();
  auto* client = Client();
  // A guest finds the host already in the room and records them as the other player; a host skips
  // this step.
  if (client && !client->IsHost())
    if (const net::Player* host = client->HostPlayer()) currentOtherPlayer = *host;
  if (client)
    for (const auto& player : client->PlayerList())
      if (!player.isLocal) LogDebug("OnJoinedRoom Players: {}", player.nickName);
  ShowRoom();
  EnablePanel(Panel(PanelMultiplayer::Room));
}

void NetworkController::OnCreateRoomFailed(net::ErrorCode code, const std::string& message) {
  ShowMessage(names::RoomRefusal(code, message));
  PlayFailSound();
  EnablePanel(Panel(PanelMultiplayer::CreateRoom));
}

void NetworkController::OnJoinRoomFailed(net::ErrorCode code, const std::string& message) {
  // Forgetting the accepted invitation lets CheckFriendInvitation offer that room again at a later
  // rebuild of the list.
  acceptedInvitation_.clear();
  const std::string reason = names::RoomRefusal(code, message);
  // Password refusals use the short notice, which plays the fail sound itself; other reasons go to
  // the general message and need the sound played here.
  if (code == wire::WRONG_PASSWORD || code == wire::PASSWORD_BACKOFF) {
    if (!isIncorrectPassword) StartRoutine(IncorrectPasswordNotice(reason), "IncorrectPassword");
  } else {
    ShowMessage(reason);
    PlayFailSound();
  }
  EnablePanel(Panel(PanelMultiplayer::SearchRoom));
}

void NetworkController::ShowRoom() {
  auto* client = Client();
  if (!client || !client->InRoom()) return;
  if (textRoomName) textRoomName->text = ShownName(client->CurrentRoom());
  // In a room of two, the player who is not local is the partner; null means still waiting, which
  // selects the placeholder text and hides partnerPresent.
  const net::Player* other = nullptr;
  for (const auto& player : client->PlayerList())
    if (!player.isLocal) other = &player;
  if (textOtherPlayer)
    textOtherPlayer->text = GetTextOtherPlayerTranslated() + " " +
                            (other ? other->nickName : TranslateWord::GetWordTranslated("[Waiting player]"));
  if (partnerPresent) partnerPresent->SetActive(other != nullptr);
  LogDebug("online: in room \"{}\" with {} player(s)", client->CurrentRoom().name, client->PlayerCount());
}

std::string NetworkController::GetTextOtherPlayerTranslated() const {
  return TranslateWord::GetWordTranslated("Other Player:");
}

void NetworkController::LeftRoom() {
  auto* client = Client();
  // LeaveRoutine uses the client from its first step, so its presence is checked here before the
  // routine starts.
  if (!client || !client->InRoom()) return;
  StartRoutine(LeaveRoutine(), "LeaveRoutine");
}

Routine NetworkController::LeaveRoutine() {
  auto* client = Client();
  client->LeaveRoom(true);
  CanvasWaitToLeave::ShowMessage(TranslateWord::GetWordTranslated(messageLeavingRoom));
  // The client is fetched again each frame because it may go away during the wait; either that or
  // leaving the room ends the loop.
  while (Client() && Client()->InRoom()) {
    LogDebug("is still in the room ..");
    // The leave button is held disabled while waiting, and OnLeftRoom enables it again.
    if (panelRoomButtonLeave) panelRoomButtonLeave->SetInteractable(false);
    co_await NextFrame();
  }
  CanvasWaitToLeave::DeleteMessage();
}

void NetworkController::OnLeftRoom() {
  acceptedInvitation_.clear();
  if (FriendManager* friends = FriendManager::instance) friends->PartnerGone();
  // Readiness and the chosen elements belong to the room just left, so they are reset before the
  // lobby shows.
  ClearReady();
  ResetCharacterChosen();
  if (textOtherPlayer) textOtherPlayer->text = GetTextOtherPlayerTranslated();
  if (panelRoomButtonLeave) panelRoomButtonLeave->SetInteractable(true);
  if (partnerPresent) partnerPresent->SetActive(false);
  EnablePanel(Panel(PanelMultiplayer::Lobby));
}

void NetworkController::UpdateLobby() {
  auto* client = Client();
  // isUpdate blocks a second request while one is under way. It stays set when JoinLobby takes the
  // request and is reset here when it does not.
  if (isUpdate || !client) return;
  isUpdate = true;
  ClearRoom();
  if (!client->JoinLobby()) isUpdate = false;
}

void NetworkController::ClearRoom() {
  const std::string playing = TranslateWord::GetWordTranslated("[Playing]");
  std::erase_if(roomPrefab, [&](const Ref<GameObject>& entry) {
    Text* status = entry ? ChildText(entry.get(), "text.status") : nullptr;
    // Entries are picked by their displayed label, which RebuildEntries writes from the same
    // translated key. The cache is untouched, so a later rebuild can list these rooms again.
    if (!status || status->text != playing) return false;
    Destroy(entry.get());
    return true;
  });
}

// The cache keeps the latest word on each room, so a room that filled up or closed
// is no longer offered; a room the update lists with no players is gone.
void NetworkController::OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) {
  // The update is merged by name and does not replace the cache: rooms it leaves out stay as they
  // were, and the removal of an unknown room changes nothing.
  for (const auto& room : rooms) {
    auto cached = std::find_if(roomCache.begin(), roomCache.end(),
                               [&](const net::RoomInfo& r) { return r.name == room.name; });
    if (room.RemovedFromList()) {
      if (cached != roomCache.end()) roomCache.erase(cached);
    } else if (cached != roomCache.end()) {
      *cached = room;
    } else {
      roomCache.push_back(room);
    }
  }
  LogDebug("ROOMS:{}", roomCache.size());
  RebuildEntries();
}

void NetworkController::DestroyEntries() {
  for (auto& entry : roomPrefab)
    if (entry) Destroy(entry.get());
  // The list is emptied with the objects, so later loops do not meet entries already destroyed.
  roomPrefab.clear();
}

// An invitation room ("@" in the name, no password) is listed under its title and
// checked as an invitation each time the list is rebuilt.
void NetworkController::RebuildEntries() {
  DestroyEntries();
  if (!roomContent || prefabRoom.empty()) return;
  for (const auto& room : roomCache) {
    const bool invitation = IsInvitation(room) && room.name.find('/') == std::string::npos;
    // A name with both "@" and "/" is neither an ordinary room nor an invitation, so it gets no
    // entry.
    if (IsInvitation(room) && !invitation) continue;
    GameObject* entry = prefabRoom.Instantiate(roomContent.get());
    if (!entry) return;
    roomPrefab.emplace_back(entry);
    if (invitation) {
      // CheckFriendInvitation fills in the label and lock of this entry itself, so the ordinary
      // labelling below is skipped.
      CheckFriendInvitation(room, entry);
      continue;
    }
    entry->name = ShownName(room);
    // A closed room reads as playing even with a free place: 1 of 2 players shows "[Waiting
    // player]" just while the room is open.
    const bool playing = IsFull(room) || !room.isOpen;
    if (Text* status = ChildText(entry, "text.status"))
      status->text = TranslateWord::GetWordTranslated(playing ? "[Playing]" : "[Waiting player]");
    if (Text* name = ChildText(entry, "text.roomName")) name->text = ShownName(room);
    if (Text* password = ChildText(entry, "text.roomPassword")) password->text.clear();
    if (auto* enter = entry->GetComponent<EnterOnRoom>()) {
      // The entry keeps the full name for joining and cache lookups, although the label shows the
      // shortened one.
      enter->listedName = room.name;
      enter->locked = room.isLocked || room.name.find('/') != std::string::npos;
      // Lock comes after locked is set, so that it works from this room's value and not the
      // template's.
      enter->Lock();
    }
  }
  // New entries know nothing of the current search, so it is applied again after each rebuild.
  ApplySearch();
}

void NetworkController::Button_SearchRoom() { ApplySearch(); }

void NetworkController::Button_OpenAllRoom() {
  // The field is cleared without notifying, so the filter is run explicitly on the next step.
  if (searchRoomName) searchRoomName->SetTextWithoutNotify("");
  ApplySearch();
}

// Ordinal and case-sensitive: "Room" finds "Room [1234]" but not "my room".
void NetworkController::ApplySearch() {
  const std::string search = searchRoomName ? searchRoomName->text : "";
  for (auto& entry : roomPrefab) {
    if (!entry) continue;
    auto* enter = entry->GetComponent<EnterOnRoom>();
    const std::string shown = enter && enter->roomName ? enter->roomName->text : entry->name;
    // An empty search is found at position 0 of any text, so it shows the whole list. Entries are
    // hidden and not removed, which lets the next search bring them back.
    entry->SetActive(shown.find(search) != std::string::npos);
  }
}

}  // namespace ef
