/*
 * Keeps the device's friend list in step with its file and runs the friendship requests between
 * two players in a room. Awake must work out the path before Start loads the list, since an empty
 * path makes loading and saving do nothing. A request goes out from AddFriend, is answered on the
 * other device's panel, and comes back as an accept or decline that must match the remembered
 * player. Changes are made in memory, written, and mostly read back, which also rebuilds the id
 * list and drops the entries on screen. Notices of refused invitations wait in two queues, each
 * emptied by its own routine.
 */
#include "game/online/friend_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/transform.hpp"
#include "engine/storage/app_data.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/translate_word.hpp"
#include "game/menu/canvas_wait_to_leave.hpp"
#include "game/online/chat_common.hpp"
#include "game/online/network_controller.hpp"
#include "game/online/online_random.hpp"
#include "game/online/room_protocol.hpp"
#include "net/client/net_client.hpp"
#include "net/client/net_system.hpp"
#include "net/client/network_identity.hpp"
#include "net/client/network_scene.hpp"

namespace ef {
namespace {

constexpr float kMessageSeconds = 3;
constexpr float kBlockedNoticeSeconds = 8;
constexpr float kIgnoredNoticeSeconds = 3, kIgnoredNoticePause = 8;

std::string Tr(const std::string& english) { return TranslateWord::GetWordTranslated(english); }

// Fills only the first "?": "You and ? are friends now." with Ann gives "You and Ann are friends
// now." A text without the mark comes back unchanged.
std::string WithName(std::string text, const std::string& name) {
  if (auto mark = text.find('?'); mark != std::string::npos) text.replace(mark, 1, name);
  return text;
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Old listeners go first, so a button acts only for the latest request or friend. Without that,
// one press would also run the handlers left from earlier ones. An empty handler leaves the button
// with none.
void Rebind(const Ref<Button>& button, std::function<void()> handler) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  if (handler) button->onClick.AddListener(std::move(handler));
}

}  // namespace

void FriendManager::Awake() {
  GetPermissions();
  CheckSO();
  instance = this;
}

void FriendManager::Start() { LoadFriends(); }

// Awake of a newer manager may already have taken the instance over; the old one must not clear it
// then.
void FriendManager::OnDestroy() {
  if (instance.Value() == this) instance = nullptr;
}

// On the desktop the friend file sits in the game's own data folder, which needs no
// storage permission: there is nothing to ask for, and reading and writing go ahead.
void FriendManager::GetPermissions() {}

// Without a data folder the path stays empty, and LoadFriends and WriteList both return early. A
// folder that cannot be made is only logged here: the path is still set.
void FriendManager::CheckSO() {
  const std::filesystem::path data = AppDataDir();
  if (data.empty()) return;
  folderPath = (data / "Friends").string();
  path = (data / "Friends" / fileName).string();
  std::error_code ec;
  std::filesystem::create_directories(folderPath, ec);
  if (ec) LogError("{}: cannot be made: {}", folderPath, ec.message());
}

net::NetClient* FriendManager::Client() const {
  auto* system = net::NetSystem::Find();
  return system ? &system->Client() : nullptr;
}

// The pointer leads into myFriends, so it is good only until the list is next changed or reloaded.
// Use it at once and do not hold it across a wait.
const MyFriend* FriendManager::Find(const std::string& id) const {
  for (const MyFriend& f : myFriends)
    if (f.userID == id) return &f;
  return nullptr;
}

// An entry may already have been destroyed elsewhere, hence the test on each reference before the
// list is emptied.
void FriendManager::DestroyEntries() {
  for (auto& entry : friendEntries)
    if (entry) Destroy(entry.get());
  friendEntries.clear();
}

// The log line keeps the English text while the player sees the translation. The name goes in
// after translating, so the lookup is made with the "?" still in the text.
void FriendManager::ShowMessage(const std::string& english, const std::string& name) {
  const std::string text = WithName(Tr(english), name);
  Log("friends: {}", WithName(english, name));
  CanvasWaitToLeave::DeleteMessage();
  CanvasWaitToLeave::ShowMessageFor(text, kMessageSeconds);
}

void FriendManager::ShowFileProblem(const std::string& message) {
  LogError("{}", message);
  if (!fileProblem) return;
  fileProblem->text = Tr("Your friend list could not be read; it was kept aside and a new one begins.");
  fileProblem->gameObject()->SetActive(true);
}

// A file that is no friend list is renamed aside, never overwritten, so a friend
// list damaged by a crash or an edit can still be mended by hand.
void FriendManager::LoadFriends() {
  if (path.empty()) return;
  friend_file::ReadResult read = friend_file::Read(path);
  if (!read.error.empty()) ShowFileProblem(read.error);
  // Without a file the lists and entries stay as they are. DeleteFriend relies on knowing this: it
  // clears them itself.
  if (!read.found) return;
  DestroyEntries();
  myFriends = std::move(read.friends);
  // Rebuilt from scratch, so the ids have the same order and the same length as myFriends.
  friendsUserIds.clear();
  for (const MyFriend& f : myFriends) friendsUserIds.push_back(f.userID);
}

bool FriendManager::WriteList(bool showFailure) {
  if (path.empty()) return false;
  std::string error = friend_file::Write(path, myFriends);
  if (error.empty()) return true;
  LogError("the friend list was not saved: {}", error);
  if (showFailure) ShowMessage(error);
  return false;
}

// Saving a friend who is on the list already keeps one entry, renamed. A friend that
// could not be written is not made: the list stays as it was, and the player is told.
bool FriendManager::SaveFriend(const MyFriend& made) {
  // The copy is taken before the change, because AddOrUpdate may either add an entry or rename
  // one; putting the whole list back undoes both.
  std::vector<MyFriend> before = myFriends;
  friend_file::AddOrUpdate(myFriends, made);
  if (!WriteList(true)) {
    myFriends = std::move(before);
    return false;
  }
  // Reading the file back also refreshes friendsUserIds and removes the entries on screen, which
  // still show the list from before.
  LoadFriends();
  return true;
}

// Gives the first member who is not this device's player, so the friend code counts on a room of
// two. Null outside a room or while alone in it.
const net::Player* FriendManager::OtherPlayer() const {
  auto* client = Client();
  if (!client || !client->InRoom()) return nullptr;
  for (const auto& player : client->PlayerList())
    if (!player.isLocal) return &player;
  return nullptr;
}

void FriendManager::AddFriend() {
  const net::Player* other = OtherPlayer();
  auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
  if (!other || !identity) return;
  // The user id is the key of the friend list; without one the friend could be neither stored nor
  // matched later.
  if (other->userId.empty()) {
    LogError("friends: {} cannot be asked: this room does not publish user ids", other->nickName);
    return;
  }
  if (Find(other->userId)) {
    ShowMessage("Friend is already on your list.");
    return;
  }
  // Not null here: OtherPlayer gives a member only when there is a client in a room.
  auto* client = Client();
  if (!net::Send(*identity, calls::InviteToBeFriend, client->Nickname(), client->UserId())) return;
  // Remembered only after the call was sent, so a failed send leaves no request pending. Asking
  // again replaces what was remembered.
  askedUserId_ = other->userId;
  askedActor_ = other->actorNumber;
  Log("friends: asked {} to be friends", other->nickName);
}

// The sender is the member the server stamped on the call; a member whose user id
// the room does not publish cannot be added.
const net::Player* FriendManager::StampedSender(const char* call) const {
  // Three things rule a sender out: none known, our own player, or an empty user id. The call
  // handlers below stop on null before they touch any state.
  const net::Player* sender = chat::SenderOfRunningCall();
  if (!sender || sender->isLocal || sender->userId.empty()) {
    LogError("friends: \"{}\" dropped: its sender is no other member with a user id", call);
    return nullptr;
  }
  return sender;
}

// The two arguments are what the sender claims; the panel shows and keeps what the
// room knows of the sender instead.
void FriendManager::InviteToBeFriend(std::string claimedNickname, std::string claimedUserId) {
  const net::Player* sender = StampedSender("InviteToBeFriend");
  if (!sender) return;
  // A mismatch is only logged and the request goes on, since everything below uses the room's
  // record.
  if (claimedUserId != sender->userId || claimedNickname != sender->nickName)
    Log("friends: a request from actor {} named another player; the room's record of the sender is used",
        sender->actorNumber);
  nickname = sender->nickName;
  userID = sender->userId;
  // Copied as a number because the button may be pressed long after this call has ended; the
  // handler then looks the other player up afresh.
  const int askerActor = sender->actorNumber;
  Log("friends: {} asks to be friends", nickname);
  if (textPlayerThatInvite) textPlayerThatInvite->text = nickname;
  Show(panelInviteToBeFriend, true);
  Rebind(buttonAcceptBeFriend, [this, askerActor] {
    const net::Player* other = OtherPlayer();
    auto* identity = gameObject()->GetComponent<net::NetworkIdentity>();
    if (other && other->actorNumber == askerActor && identity)
      net::Send(*identity, calls::InviteToBeFriendAccepted);
    Show(panelInviteToBeFriend, false);
    if (SaveFriend({nickname, userID, false})) ShowMessage("You and ? are friends now.", nickname);
  });
  // Declining saves nothing: it tells the asker, whose device clears its pending request, and
  // closes the panel.
  Rebind(buttonDeclineBeFriend, [this] {
    if (auto* identity = gameObject()->GetComponent<net::NetworkIdentity>())
      net::Send(*identity, calls::InviteToBeFriendDeclined);
    Show(panelInviteToBeFriend, false);
  });
}

// Only the player our own request went to can answer it, and only once.
void FriendManager::InviteToBeFriendAccepted() {
  const net::Player* sender = StampedSender("InviteToBeFriendAccepted");
  if (!sender) return;
  // Both the user id and the actor number must match. If we asked actor 2, an accept from actor 3
  // is ignored, and so is one from the same user who came back under a new number. The empty test
  // covers the case where nothing was asked.
  if (askedUserId_.empty() || sender->userId != askedUserId_ || sender->actorNumber != askedActor_) {
    Log("friends: an accept from actor {} ignored: no request of ours is pending to that player",
        sender->actorNumber);
    return;
  }
  // Cleared before saving, so a second accept finds nothing pending and stops at the test above.
  askedUserId_.clear();
  askedActor_ = 0;
  const std::string name = sender->nickName;
  if (SaveFriend({name, sender->userId, false})) ShowMessage("You and ? are friends now.", name);
}

// Passes the same test as an accept, so a stray decline neither ends a request to somebody else
// nor shows a message.
void FriendManager::InviteToBeFriendDeclined() {
  const net::Player* sender = StampedSender("InviteToBeFriendDeclined");
  if (!sender) return;
  if (askedUserId_.empty() || sender->userId != askedUserId_ || sender->actorNumber != askedActor_) {
    Log("friends: a decline from actor {} ignored: no request of ours is pending to that player",
        sender->actorNumber);
    return;
  }
  askedUserId_.clear();
  askedActor_ = 0;
  ShowMessage("Invite Declined");
}

// Exactly one of the two buttons can be pressed afterwards: blocking disables Block and enables
// Unblock. An id that is not on the list changes no entry, though the buttons are still set. The
// controller's Friends() comes last, when the flag is already changed.
void FriendManager::BlockFriend(std::string id, bool block) {
  for (MyFriend& f : myFriends)
    if (f.userID == id) f.block = block;
  if (buttonBlockFriend) buttonBlockFriend->SetInteractable(!block);
  if (buttonUnblockFriend) buttonUnblockFriend->SetInteractable(block);
  WriteList(true);
  if (NetworkController* controller = NetworkController::instance) controller->Friends();
}

// Opens the confirmation only; nothing is removed until the confirm button is pressed. The id is
// captured by value because this call has returned by then.
void FriendManager::DeleteFriend(std::string id) {
  Show(friendDelete, true);
  Rebind(buttonConfirmDeleteFriend, [this, id] {
    // Entries and ids are cleared here because LoadFriends does not reach them when the file is
    // gone, which is what happens when the last friend is deleted.
    DestroyEntries();
    friendsUserIds.clear();
    std::erase_if(myFriends, [&](const MyFriend& f) { return f.userID == id; });
    WriteList(true);
    LoadFriends();
    Show(friendDelete, false);
    Show(friendInfo, false);
    if (NetworkController* controller = NetworkController::instance) controller->Friends();
  });
}

// The confirm handler stays bound while the panel is hidden; the next DeleteFriend replaces it
// with one for its own id.
void FriendManager::CancelDelete() { Show(friendDelete, false); }

void FriendManager::CloseFriendInfo() {
  Show(friendDelete, false);
  Show(friendInfo, false);
}

void FriendManager::CloseFriends() {
  CloseFriendInfo();
  if (NetworkController* controller = NetworkController::instance)
    controller->EnablePanel(static_cast<int>(PanelMultiplayer::Lobby));
}

// Forgetting the request means an accept that arrives later is ignored, and hiding the panel takes
// away a question whose asker has left.
void FriendManager::PartnerGone() {
  askedUserId_.clear();
  askedActor_ = 0;
  Show(panelInviteToBeFriend, false);
}

// One routine serves the whole queue. While showInvitesBlocked is set, a new id is only queued and
// the running loop gets to it.
void FriendManager::InvitesBlockedFromFriends(std::string id) {
  invitesBlocked.push_back(std::move(id));
  if (!showInvitesBlocked) StartRoutine(BlockedNoticeRoutine(), "BlockedNotice");
}

Routine FriendManager::BlockedNoticeRoutine() {
  showInvitesBlocked = true;
  while (!invitesBlocked.empty()) {
    // Every pass gives up at least one frame, even one that shows nothing and goes on to the next
    // id.
    co_await NextFrame();
    // A copy, not a reference: pop_front destroys the element.
    const std::string id = invitesBlocked.front();
    invitesBlocked.pop_front();
    // Looked up at showing time, so a friend deleted while the id was queued is skipped. The
    // pointer is not used after the long wait below, when the list may have changed.
    const MyFriend* blocked = Find(id);
    if (!blocked || friendBlockedNotice.empty()) continue;
    GameObject* notice = friendBlockedNotice.Instantiate(contentFriendBlocked.get());
    if (!notice) continue;
    if (Text* text = notice->GetComponentInChildren<Text>())
      text->text = WithName(Tr(text->text), blocked->nickname);
    Log("friends: an invitation from the blocked friend {} was refused", blocked->nickname);
    // The notice may be destroyed by something else during the wait; the reference is tested
    // before Destroy for that reason.
    Ref<GameObject> shown(notice);
    co_await Seconds(kBlockedNoticeSeconds);
    if (shown) Destroy(shown.get());
  }
  showInvitesBlocked = false;
}

// The routine is started only when it is not running and no user ids wait in invitesBlocked;
// otherwise the title just joins the queue.
void FriendManager::ListOfRoomIgnored(std::string title) {
  invitesRoomBlocked.push_back(std::move(title));
  if (!showRoomBlocked && invitesBlocked.empty()) StartRoutine(IgnoredNoticeRoutine(), "IgnoredNotice");
}

// Each notice stays 3 seconds and is followed by 8 seconds of quiet, so two queued titles appear
// about 11 seconds apart. The flag stays set through the last pause, and a title arriving then is
// taken by the same loop.
Routine FriendManager::IgnoredNoticeRoutine() {
  showRoomBlocked = true;
  while (!invitesRoomBlocked.empty()) {
    co_await NextFrame();
    const std::string title = invitesRoomBlocked.front();
    invitesRoomBlocked.pop_front();
    GameObject* notice =
        roomIgnoredNotice.empty() ? nullptr : roomIgnoredNotice.Instantiate(contentFriendBlocked.get());
    if (!notice) continue;
    if (Text* text = notice->GetComponentInChildren<Text>()) text->text = WithName(Tr(text->text), title);
    Log("friends: the invitation \"{}\" is set aside", title);
    Ref<GameObject> shown(notice);
    co_await Seconds(kIgnoredNoticeSeconds);
    if (shown) Destroy(shown.get());
    co_await Seconds(kIgnoredNoticePause);
  }
  showRoomBlocked = false;
}

// Drawn again at each enabling: 0 gives the water picture, any other result the fire one.
void RandomCharInvite::OnEnable() {
  if (inviteChar) inviteChar->sprite = RandomBetween(0, 1) == 0 ? waterInvite : fireInvite;
}

void RandomCharInvite::ShowNickName(std::string name) {
  if (nickName) nickName->text = std::move(name);
}

EF_STATIC_RESET(FriendManager) { FriendManager::instance = nullptr; }

// Required belongs to the field just before it, so keep the pairs together when adding fields.
// Optional ones such as textPlayerThatInvite and fileProblem are tested before use in the code
// above.
EF_COMPONENT(FriendManager) {
  t.Field("fileName", &FriendManager::fileName)
      .Field("panelInviteToBeFriend", &FriendManager::panelInviteToBeFriend)
      .Required()
      .Field("buttonAcceptBeFriend", &FriendManager::buttonAcceptBeFriend)
      .Required()
      .Field("buttonDeclineBeFriend", &FriendManager::buttonDeclineBeFriend)
      .Required()
      .Field("textPlayerThatInvite", &FriendManager::textPlayerThatInvite)
      .Field("friendInfo", &FriendManager::friendInfo)
      .Required()
      .Field("buttonBlockFriend", &FriendManager::buttonBlockFriend)
      .Required()
      .Field("buttonUnblockFriend", &FriendManager::buttonUnblockFriend)
      .Required()
      .Field("buttonInviteFriend", &FriendManager::buttonInviteFriend)
      .Required()
      .Field("buttonDeleteFriend", &FriendManager::buttonDeleteFriend)
      .Required()
      .Field("friendDelete", &FriendManager::friendDelete)
      .Required()
      .Field("buttonConfirmDeleteFriend", &FriendManager::buttonConfirmDeleteFriend)
      .Required()
      .Field("friendEntry", &FriendManager::friendEntry)
      .Field("content", &FriendManager::content)
      .Required()
      .Field("Image_Online", &FriendManager::Image_Online)
      .Field("Image_Offline", &FriendManager::Image_Offline)
      .Field("emptyList", &FriendManager::emptyList)
      .Field("fileProblem", &FriendManager::fileProblem)
      .Field("friendBlockedNotice", &FriendManager::friendBlockedNotice)
      .Field("roomIgnoredNotice", &FriendManager::roomIgnoredNotice)
      .Field("contentFriendBlocked", &FriendManager::contentFriendBlocked)
      .Field("showInvitesBlocked", &FriendManager::showInvitesBlocked)
      .Field("showRoomBlocked", &FriendManager::showRoomBlocked)
      .Field("nickname", &FriendManager::nickname)
      .Field("userID", &FriendManager::userID)
      .Op("LoadFriends", &FriendManager::LoadFriends)
      .Op("AddFriend", &FriendManager::AddFriend)
      .Op("InviteToBeFriend", &FriendManager::InviteToBeFriend)
      .Op("InviteToBeFriendAccepted", &FriendManager::InviteToBeFriendAccepted)
      .Op("InviteToBeFriendDeclined", &FriendManager::InviteToBeFriendDeclined)
      .Op("BlockFriend", &FriendManager::BlockFriend)
      .Op("DeleteFriend", &FriendManager::DeleteFriend)
      .Op("CancelDelete", &FriendManager::CancelDelete)
      .Op("CloseFriendInfo", &FriendManager::CloseFriendInfo)
      .Op("CloseFriends", &FriendManager::CloseFriends)
      .Op("InvitesBlockedFromFriends", &FriendManager::InvitesBlockedFromFriends)
      .Op("ListOfRoomIgnored", &FriendManager::ListOfRoomIgnored)
      .Op("PartnerGone", &FriendManager::PartnerGone);
}

EF_COMPONENT(RandomCharInvite) {
  t.Field("inviteChar", &RandomCharInvite::inviteChar)
      .Required()
      .Field("fireInvite", &RandomCharInvite::fireInvite)
      .Field("waterInvite", &RandomCharInvite::waterInvite)
      .Field("nickName", &RandomCharInvite::nickName)
      .Op("ShowNickName", &RandomCharInvite::ShowNickName);
}

}  // namespace ef
