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
  bool RemovedFromList() const { return playerCount <= 0; }
};

struct Player {
  int actorNumber = 0;
  std::string nickName;
  std::string userId;  // empty unless the room publishes user ids
  bool isLocal = false;
};

struct FriendInfo {
  std::string userId;
  bool isOnline = false;
  std::string room;  // as the lobby lists it; empty when not in a room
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

}  // namespace ef::net
