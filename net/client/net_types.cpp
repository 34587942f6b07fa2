/*
 * Turns the client's enums into text, and the lobby and presence messages of the wire format into
 * the client's own structs.
 */
#include "net/client/net_types.hpp"

namespace ef::net {

const char* ToString(ClientState state) {
  switch (state) {
    case ClientState::Disconnected:
      return "Disconnected";
    case ClientState::PickingRegion:
      return "PickingRegion";
    case ClientState::Connecting:
      return "Connecting";
    case ClientState::Authenticating:
      return "Authenticating";
    case ClientState::ConnectedToMaster:
      return "ConnectedToMaster";
    case ClientState::InLobby:
      return "InLobby";
    case ClientState::InRoom:
      return "InRoom";
    case ClientState::Disconnecting:
      return "Disconnecting";
  }
  // Reached just for a number outside the enumerators. Without a default label, compilers can warn
  // when a new state has no case.
  return "?";
}

const char* ToString(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None:
      return "None";
    case DisconnectCause::ClientRequest:
      return "ClientRequest";
    case DisconnectCause::ServerUnreachable:
      return "ServerUnreachable";
    case DisconnectCause::ConnectionLost:
      return "ConnectionLost";
    case DisconnectCause::ClosedByServer:
      return "ClosedByServer";
    case DisconnectCause::NoRegion:
      return "NoRegion";
  }
  return "?";
}

const char* ToString(FriendInfo::Presence presence) {
  switch (presence) {
    case FriendInfo::Presence::Offline:
      return "Offline";
    case FriendInfo::Presence::Online:
      return "Online";
    case FriendInfo::Presence::InRoom:
      return "InRoom";
    case FriendInfo::Presence::InMatch:
      return "InMatch";
  }
  return "?";
}

RoomInfo FromWire(const wire::RoomEntry& entry) {
  RoomInfo room;
  room.name = entry.name();
  room.playerCount = static_cast<int>(entry.player_count());
  room.maxPlayers = static_cast<int>(entry.max_players());
  room.isOpen = entry.open();
  room.isLocked = entry.locked();
  // Derived from the count so that it agrees with RemovedFromList(): 0 players gives isVisible
  // false, 1 or more gives true.
  room.isVisible = entry.player_count() > 0;
  room.creatorUserId = entry.creator_user_id();
  return room;
}

FriendInfo FromWire(const wire::FriendInfo& info) {
  using Presence = FriendInfo::Presence;
  // The values follow the member order of the struct: userId, isOnline, presence. The last two are
  // provisional and are set again below.
  FriendInfo out{info.user_id(), info.online(), Presence::Offline};
  switch (info.state()) {
    case wire::PRESENCE_ONLINE:
      out.presence = Presence::Online;
      break;
    case wire::PRESENCE_IN_ROOM:
      out.presence = Presence::InRoom;
      break;
    case wire::PRESENCE_IN_MATCH:
      out.presence = Presence::InMatch;
      break;
    // Also takes an offline state or one this client does not know, so the online flag decides for
    // those too.
    default:
      // A server that sends no state still says online or not.
      out.presence = info.online() ? Presence::Online : Presence::Offline;
      break;
  }
  // The presence wins over the flag: PRESENCE_IN_ROOM with online() false still gives isOnline
  // true, so the two fields cannot contradict each other.
  out.isOnline = out.presence != Presence::Offline;
  return out;
}

}  // namespace ef::net
