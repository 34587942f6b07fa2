#pragma once

#include <string>

#include "net/proto/wire.pb.h"

namespace ef::net {

using ErrorCode = wire::ErrorCode;

struct RoomOptions {
  int maxPlayers = 0;  // 0: the server's limit
  bool isVisible = true;
  bool isOpen = true;
  bool publishUserId = false;
  // Listed in the lobby only to the room's members and expected users, with the
  // creator's user id: an invitation that tells nobody else who invited whom.
  // Such a room needs expected users.
  bool listedToExpectedOnly = false;
};

// A room as the lobby lists it. A locked room's name ends with "/"; a room
// removed from the list (closed or hidden) comes with playerCount 0.
struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool isOpen = true;
  bool isLocked = false;
  bool isVisible = true;
  // The creator's user id as the server knows it from sign-in, on rooms listed
  // only to their expected users; empty on every other room.
  std::string creatorUserId;
  bool RemovedFromList() const { return playerCount <= 0; }
};

struct Player {
  int actorNumber = 0;
  std::string nickName;
  std::string userId;  // empty unless the room publishes user ids
  bool isLocal = false;
};

// What a presence lookup tells of one user; it never names a room.
struct FriendInfo {
  // InMatch: in a room whose host has loaded a level.
  enum class Presence { Offline, Online, InRoom, InMatch };
  std::string userId;
  bool isOnline = false;
  Presence presence = Presence::Offline;
};

enum class DisconnectCause {
  None,
  ClientRequest,      // Disconnect() was called
  ServerUnreachable,  // nothing answered in the region
  ConnectionLost,     // the server stopped answering
  ClosedByServer,     // the server ended the connection; see code and message
  NoRegion,           // the region is not in the list
};

struct DisconnectInfo {
  DisconnectCause cause = DisconnectCause::None;
  ErrorCode code = wire::ERROR_NONE;
  std::string message;
};

// Who runs a remote call: every member of the room (the sender at once, the
// others when it arrives), or the other members only.
enum class RpcTarget { All, Others };

enum class ClientState {
  Disconnected,
  PickingRegion,
  Connecting,
  Authenticating,
  ConnectedToMaster,
  InLobby,
  InRoom,
  Disconnecting,
};

const char* ToString(ClientState state);
const char* ToString(DisconnectCause cause);
const char* ToString(FriendInfo::Presence presence);

RoomInfo FromWire(const wire::RoomEntry& entry);
FriendInfo FromWire(const wire::FriendInfo& info);

}  // namespace ef::net
