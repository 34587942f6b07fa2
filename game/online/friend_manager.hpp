#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/template_ref.hpp"
#include "game/online/friend_list_file.hpp"

namespace ef {

class Button;
class Image;
class Text;
namespace net {
class NetClient;
struct Player;
}  // namespace net

// The device's friends: the list kept in the friend file, friendship requests made
// in a room, blocking and deleting, and the notices of refused invitations. A
// request, an accept and a decline all name their sender as the server stamped the
// call, never as the call's arguments say, so nobody befriends a device in
// another player's name.
class FriendManager : public Component {
 public:
  static inline PerEngine<FriendManager*> instance{nullptr};

  std::vector<MyFriend> myFriends;
  std::vector<std::string> friendsUserIds;
  std::vector<Ref<GameObject>> friendEntries;  // the entries on screen, made by the presence list
  std::string fileName = "friendlist.json";
  std::string folderPath;
  std::string path;

  // The request panel, asked in a room.
  Ref<GameObject> panelInviteToBeFriend;
  Ref<Button> buttonAcceptBeFriend, buttonDeclineBeFriend;
  Ref<Text> textPlayerThatInvite;
  // One friend's panel and its delete confirmation.
  Ref<GameObject> friendInfo;
  Ref<Button> buttonBlockFriend, buttonUnblockFriend, buttonInviteFriend, buttonDeleteFriend;
  Ref<GameObject> friendDelete;
  Ref<Button> buttonConfirmDeleteFriend;
  // The presence list: its entry, where entries go, the presence pictures.
  TemplateRef friendEntry;
  Ref<GameObject> content;
  std::string Image_Online, Image_Offline;
  Ref<GameObject> emptyList;  // shown while the list has nobody
  Ref<Text> fileProblem;      // why the friend file was put aside, when it was
  // Notices of refused invitations.
  TemplateRef friendBlockedNotice, roomIgnoredNotice;
  Ref<GameObject> contentFriendBlocked;
  std::deque<std::string> invitesBlocked;      // user ids
  std::deque<std::string> invitesRoomBlocked;  // room titles
  bool showInvitesBlocked = false, showRoomBlocked = false;

  // The pending request shown on the panel: who asked, as their room record says.
  std::string nickname, userID;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void GetPermissions();
  void CheckSO();
  void LoadFriends();
  // False when the list could not be written; the player has been told why.
  bool SaveFriend(const MyFriend& made);
  void AddFriend();
  void InviteToBeFriend(std::string claimedNickname, std::string claimedUserId);
  void InviteToBeFriendAccepted();
  void InviteToBeFriendDeclined();
  void BlockFriend(std::string id, bool block);
  void DeleteFriend(std::string id);
  void CancelDelete();
  void CloseFriendInfo();
  void CloseFriends();
  // The partner left the room: their request and ours end with them.
  void PartnerGone();
  void InvitesBlockedFromFriends(std::string id);
  void ListOfRoomIgnored(std::string title);
  const MyFriend* Find(const std::string& id) const;
  void DestroyEntries();

 private:
  net::NetClient* Client() const;
  // The room member who sent the running call, with the user id the room publishes.
  const net::Player* StampedSender(const char* call) const;
  const net::Player* OtherPlayer() const;
  void ShowMessage(const std::string& english, const std::string& name = "");
  void ShowFileProblem(const std::string& message);
  bool WriteList(bool showFailure);
  Routine BlockedNoticeRoutine();
  Routine IgnoredNoticeRoutine();

  // The player our own request went to, until they answer or leave.
  std::string askedUserId_;
  int askedActor_ = 0;
};

// The hero drawn on an invitation panel: fire or ice at random each time it opens.
class RandomCharInvite : public Component {
 public:
  Ref<Image> inviteChar;
  std::string fireInvite, waterInvite;  // the two pictures
  Ref<Text> nickName;

  void OnEnable() override;
  void ShowNickName(std::string name);
};

}  // namespace ef
