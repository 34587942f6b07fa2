// The friend duties of NetworkController: the presence list of the friends panel,
// one friend's panel, and invitations, which are rooms named for the invited
// friend that the friend's device finds in its lobby list.
#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/localization/translate_word.hpp"
#include "game/online/friend_manager.hpp"
#include "game/online/lobby_entries.hpp"
#include "game/online/network_controller.hpp"
#include "game/online/online_random.hpp"
#include "net/client/net_client.hpp"

namespace ef {
namespace {

// Keeps the friends panel current and carries invitations between two devices by means of room
// names. Friends() asks the client for the presence of the known ids, and the answer reaches
// OnFriendListUpdate, which rebuilds the list and wires each picture to the shared friend panel.
// From that panel InviteFriendToRoom creates a room whose name holds title, friend and sender. On
// the friend's side each rebuild of the lobby list passes such a room to CheckFriendInvitation,
// which labels its entry and may open the accept or decline panel. roomDeclined and
// acceptedInvitation_ keep an invitation already answered from being offered again.
std::string Tr(const std::string& english) { return TranslateWord::GetWordTranslated(english); }

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// A null entry or a missing child comes back as null, so callers can chain lookups and test just
// the result.
GameObject* Child(GameObject* entry, int index) {
  Transform* child = entry ? entry->transform().GetChild(index) : nullptr;
  return child ? child->gameObject() : nullptr;
}

// The label of that name anywhere below the object: a panel's texts sit in its frame.
Text* ChildText(GameObject* object, const char* name) {
  if (!object) return nullptr;
  for (Transform* child : object->transform().Children()) {
    // The first object with the name ends the search at this level even if it has no Text: the
    // result is then null, and neither its children nor its later siblings are looked at.
    if (child->gameObject()->name == name) return child->gameObject()->GetComponent<Text>();
    if (Text* deeper = ChildText(child->gameObject(), name)) return deeper;
  }
  return nullptr;
}

// The friend and invitation panels are reused, so the old listeners must go first, or a click
// would also act on the friend or room shown before. An empty handler leaves the button disabled.
// The handler is tested before it is moved from.
void Rebind(const Ref<Button>& button, std::function<void()> handler) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->SetInteractable(static_cast<bool>(handler));
  if (handler) button->onClick.AddListener(std::move(handler));
}

// What the entry says of a friend: whether they can be reached, never where.
const char* PresenceLabel(net::FriendInfo::Presence presence) {
  // The result is the English key, which the caller translates. Offline leaves the switch and
  // shares the final return, so a value outside the enum also reads "Offline".
  switch (presence) {
    case net::FriendInfo::Presence::Online:
      return "Online now";
    case net::FriendInfo::Presence::InRoom:
      return "In a room";
    case net::FriendInfo::Presence::InMatch:
      return "In a match";
    case net::FriendInfo::Presence::Offline:
      break;
  }
  return "Offline";
}

// An invitation's three fields: the title, the invited friend's id, the inviter's id.
struct Invitation {
  std::string title, invitee, inviter;
};

// Exactly two "@" are required; with fewer or more the name is no invitation and out stays
// untouched. "Ana@u2@u1" has them at 3 and 6, which gives the title "Ana", the invitee from
// position 4 with length 6 - 3 - 1 = 2, "u2", and the inviter "u1". Empty fields are accepted
// here.
bool ParseInvitation(const std::string& name, Invitation& out) {
  const size_t first = name.find('@');
  const size_t second = first == std::string::npos ? first : name.find('@', first + 1);
  if (second == std::string::npos || name.find('@', second + 1) != std::string::npos) return false;
  out = {name.substr(0, first), name.substr(first + 1, second - first - 1), name.substr(second + 1)};
  return true;
}

}  // namespace

void NetworkController::Friends() {
  FriendManager* friends = FriendManager::instance;
  auto* client = Client();
  const std::vector<std::string> ids = friends ? friends->friendsUserIds : std::vector<std::string>{};
  LogDebug("Finding Friend...{}", ids.size());
  EnablePanel(static_cast<int>(PanelMultiplayer::Friend));
  // When there is nobody to ask about or the request is not taken, an empty result is delivered on
  // the spot, so old entries go and the empty-list note shows.
  if (ids.empty() || !client || !client->FindFriends(ids)) OnFriendListUpdate({});
}

void NetworkController::OnFriendListUpdate(const std::vector<net::FriendInfo>& records) {
  FriendManager* friends = FriendManager::instance;
  if (!friends) return;
  // The list is rebuilt from nothing on each notice, so entries of deleted friends and old
  // presence marks do not linger.
  friends->DestroyEntries();
  Show(friends->emptyList, records.empty());
  for (const net::FriendInfo& record : records) {
    if (friends->friendEntry.empty() || !friends->content) break;
    GameObject* entry = friends->friendEntry.Instantiate(friends->content.get());
    if (!entry) break;
    // Find may return null for an id the manager does not know; the entry then has a blank name
    // and counts as not blocked.
    const MyFriend* known = friends->Find(record.userId);
    const bool blocked = known && known->block;
    // The template's children are found by position: 0 placeholder, 1 picture, 2 name, 3 blocked
    // mark, 4 presence text. Reordering them in the template means changing these indexes.
    if (Text* name = Child(entry, 2) ? Child(entry, 2)->GetComponent<Text>() : nullptr)
      name->text = known ? known->nickname : "";
    if (GameObject* mark = Child(entry, 3)) mark->SetActive(blocked);
    if (friends->buttonInviteFriend) friends->buttonInviteFriend->SetInteractable(true);
    if (GameObject* placeholder = Child(entry, 0)) placeholder->SetActive(false);
    const bool online = record.presence != net::FriendInfo::Presence::Offline;
    if (GameObject* picture = Child(entry, 1)) {
      picture->SetActive(true);
      // The presence sprite goes on the "Dot" below the picture if there is one, otherwise on the
      // picture itself.
      Transform* dot = picture->transform().Find("Dot");
      if (auto* image = (dot ? dot->gameObject() : picture)->GetComponent<Image>())
        image->sprite = online ? friends->Image_Online : friends->Image_Offline;
    }
    if (Text* state = Child(entry, 4) ? Child(entry, 4)->GetComponent<Text>() : nullptr)
      state->text = Tr(PresenceLabel(record.presence));
    // The number is taken before the entry is appended, so it equals the entry's index in
    // friendEntries.
    entry->name = "Friend" + std::to_string(friends->friendEntries.size());
    if (online) {
      FriendOnline(entry, record.userId, blocked);
    } else {
      FriendOffline(entry, record.userId, blocked);
      LogDebug("Friend: {}", record.userId);
    }
    Log("friends: {} is {}", known ? known->nickname : record.userId, net::ToString(record.presence));
    friends->friendEntries.emplace_back(entry);
  }
  LogDebug("Atulizando OnFriendListUpdate");
}

void NetworkController::FriendOnline(GameObject* entry, const std::string& userId, bool blocked) {
  WireFriendEntry(entry, userId, blocked, true);
}

void NetworkController::FriendOffline(GameObject* entry, const std::string& userId, bool blocked) {
  WireFriendEntry(entry, userId, blocked, false);
}

// The panel takes the blocked flag as the lookup found it; a block or unblock looks
// again, which rebuilds the entries.
void NetworkController::WireFriendEntry(GameObject* entry, const std::string& userId, bool blocked,
                                        bool online) {
  // The click sits on the picture, child 1, not on the whole entry; a picture without a Button
  // leaves the entry without an action.
  GameObject* picture = Child(entry, 1);
  Button* button = picture ? picture->GetComponent<Button>() : nullptr;
  if (!button) return;
  button->onClick.AddListener([this, userId, blocked, online] {
    FriendManager* friends = FriendManager::instance;
    if (!friends) return;
    // The friend is looked up again at the click, so the panel shows the nickname as it is then,
    // while blocked and online keep the values from when the entry was built.
    const MyFriend* known = friends->Find(userId);
    Show(friends->friendInfo, true);
    if (Text* name = ChildText(friends->friendInfo.get(), "text.Friend"))
      name->text = known ? known->nickname : "";
    Rebind(friends->buttonBlockFriend, [userId] {
      // The manager is fetched at the click instead of being captured, so the handler does nothing
      // if there is none by then.
      if (FriendManager* f = FriendManager::instance) f->BlockFriend(userId, true);
    });
    Rebind(friends->buttonUnblockFriend, [userId] {
      if (FriendManager* f = FriendManager::instance) f->BlockFriend(userId, false);
    });
    Rebind(friends->buttonDeleteFriend, [userId] {
      if (FriendManager* f = FriendManager::instance) f->DeleteFriend(userId);
    });
    // Rebind has just enabled both buttons, so this narrowing has to come after it: one of block
    // and unblock stays usable, according to the captured flag.
    if (friends->buttonBlockFriend) friends->buttonBlockFriend->SetInteractable(!blocked);
    if (friends->buttonUnblockFriend) friends->buttonUnblockFriend->SetInteractable(blocked);
    if (online)
      Rebind(friends->buttonInviteFriend, [this, userId] { InviteFriendToRoom(userId); });
    else
      Rebind(friends->buttonInviteFriend, nullptr);
    LogDebug("Friend Clicked!");
  });
}

// The room is listed only to the friend, whose place in it is kept; the server adds
// the creator's id to that listing, so the friend can tell who really made it.
void NetworkController::InviteFriendToRoom(std::string friendId) {
  auto* client = Client();
  if (!client || friendId.empty()) return;
  std::string title = RequestNickname();
  // Without a saved nickname, or with an empty one, the title becomes a numbered one such as "Room
  // [4821]".
  if (!Settings::HasKey("nickname") || title.empty())
    title = "Room [" + std::to_string(RandomBetween(1000, 9999)) + "]";
  // "@" separates the fields, so one inside the nickname would make ParseInvitation count too many
  // and reject the room. "A@b" becomes "A b".
  std::replace(title.begin(), title.end(), '@', ' ');
  title += " " + Tr("[invited friend]");
  // The order must match ParseInvitation: title, invited friend, sender. CheckFriendInvitation
  // compares the last field with the creator's id from the server.
  const std::string name = title + "@" + friendId + "@" + client->UserId();
  net::RoomOptions options;
  options.maxPlayers = 2;
  options.isVisible = true;
  options.publishUserId = true;
  options.listedToExpectedOnly = true;
  if (FriendManager* friends = FriendManager::instance) friends->CloseFriendInfo();
  // The friend is passed as the expected player, which goes with listedToExpectedOnly above. If
  // the request is not taken, the waiting panel is not shown.
  if (!client->CreateRoom(name, options, {friendId})) return;
  Log("friends: invitation room made for {}", friendId.substr(0, 8));
  if (textWaiting) textWaiting->text = Tr("Making the room…");
  EnablePanel(static_cast<int>(PanelMultiplayer::Waiting));
}

// An invitation is offered only when it names this device, comes from a friend who
// is not blocked, and that friend is the room's creator as the server knows it: a
// stranger who names a room after somebody's friend invites nobody.
void NetworkController::CheckFriendInvitation(const net::RoomInfo& room, GameObject* entry) {
  Invitation invitation;
  if (!ParseInvitation(room.name, invitation)) return;
  // The entry is labelled before the checks below, so a listed invitation shows its title even
  // when it is not offered. OfferInvitation passes null because it has no new entry to fill.
  if (entry) {
    if (Text* name = ChildText(entry, "text.roomName")) name->text = invitation.title;
    if (auto* enter = entry->GetComponent<EnterOnRoom>()) {
      // The entry shows the bare title but keeps the full name, which is what the cache and the
      // server know the room by.
      enter->listedName = room.name;
      enter->locked = true;
      enter->Lock();
    }
    entry->name = invitation.title;
  }
  auto* client = Client();
  FriendManager* friends = FriendManager::instance;
  if (!client || !friends || invitation.invitee != client->UserId()) return;
  // The list changes while the accepted room is joined; that room is taken already.
  if (client->InRoom() || room.name == acceptedInvitation_) return;
  // Declined rooms are compared by full name, since two invitations can share a title.
  const bool declined = std::any_of(roomDeclined.begin(), roomDeclined.end(),
                                    [&](const net::RoomInfo& r) { return r.name == room.name; });
  // One offer is on screen at a time: while the panel is open, or if this room was declined, the
  // title goes to ListOfRoomIgnored and the buttons keep their present room.
  if (declined || (panelInvite && panelInvite->activeSelf())) {
    friends->ListOfRoomIgnored(invitation.title);
    return;
  }
  const MyFriend* inviter = friends->Find(invitation.inviter);
  if (!inviter) return;
  // The inviter's id in the name is just text chosen by whoever made the room; creatorUserId has
  // to agree with it before the offer counts as the friend's.
  if (room.creatorUserId != invitation.inviter) {
    Log("friends: the room \"{}\" names a friend as its maker, but another player made it; ignored",
        invitation.title);
    return;
  }
  if (inviter->block) {
    friends->InvitesBlockedFromFriends(invitation.inviter);
    return;
  }
  if (Text* text = ChildText(panelInvite.get(), "text.Friend"))
    text->text = Tr("Friend:") + " " + inviter->nickname;
  Show(panelInvite, true);
  Log("friends: {} invites us to a room", inviter->nickname);
  // The handlers run later, when the cache element behind room may have changed or gone, so they
  // capture copies.
  const net::RoomInfo offered = room;
  const std::string title = invitation.title, expected = invitation.invitee;
  Rebind(buttonAccept, [this, offered, expected] {
    Show(panelInvite, false);
    auto* c = Client();
    if (!c) return;
    // Set before the join is requested, so a list update that arrives meanwhile does not offer the
    // same room again. OnJoinRoomFailed and OnLeftRoom clear it.
    acceptedInvitation_ = offered.name;
    LogDebug("Room: {}Entering the invitation room! ID NEEDED:{} | MY ID:{}", offered.name, expected,
             c->UserId());
    if (!c->JoinRoom(offered.name, {expected})) return;
    if (textWaiting) textWaiting->text = Tr("Joining the room…");
    EnablePanel(static_cast<int>(PanelMultiplayer::Waiting));
  });
  Rebind(buttonDecline, [this, offered, title] {
    Show(panelInvite, false);
    // The room is recorded first because AddDeclinedEntry ends by showing or hiding the list
    // according to roomDeclined.
    roomDeclined.push_back(offered);
    AddDeclinedEntry(offered, title);
  });
}

void NetworkController::AddDeclinedEntry(const net::RoomInfo& room, const std::string& title) {
  if (inviteRejected.empty() || !contentInviteRejected) return;
  GameObject* entry = inviteRejected.Instantiate(contentInviteRejected.get());
  if (!entry) return;
  // The counter goes up and is not lowered when an entry is removed, so a later entry does not
  // reuse the name of an earlier one.
  entry->name = "Declined" + std::to_string(declinedEntriesMade_++);
  if (Text* text = entry->GetComponentInChildren<Text>()) text->text = title;
  auto* button = entry->GetComponent<Button>();
  if (!button) return;
  const std::string name = room.name;
  Ref<GameObject> self(entry);
  button->onClick.AddListener([this, name, self] {
    // The room must leave roomDeclined before it is offered again, or CheckFriendInvitation would
    // treat it as declined and return without opening the panel.
    std::erase_if(roomDeclined, [&](const net::RoomInfo& r) { return r.name == name; });
    if (self) Destroy(self.get());
    ShowDeclinedInvites();
    OfferInvitation(name);
  });
  ShowDeclinedInvites();
}

void NetworkController::ShowDeclinedInvites() {
  if (declinedInvites) declinedInvites->SetActive(!roomDeclined.empty());
}

void NetworkController::OfferInvitation(const std::string& listedName) {
  // A room no longer in the cache is not found, so an invitation whose room has gone is dropped
  // quietly.
  if (const net::RoomInfo* room = CachedRoom(listedName)) CheckFriendInvitation(*room, nullptr);
}

}  // namespace ef
