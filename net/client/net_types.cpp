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

}  // namespace ef::net
