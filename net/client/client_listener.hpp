#pragma once

#include <vector>

#include "net/client/net_types.hpp"

namespace ef::net {

// The service's notices. Every method does nothing unless overridden; all are
// called from NetClient::Service, on the main loop between frames.
class ClientListener {
 public:
  virtual ~ClientListener() = default;
  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedLobby() {}
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnJoinedRoom() {}
  virtual void OnCreateRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRandomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const Player& /*player*/) {}
  virtual void OnPlayerLeftRoom(const Player& /*player*/) {}
  virtual void OnMasterClientSwitched(const Player& /*newHost*/) {}
  virtual void OnFriendListUpdate(const std::vector<FriendInfo>& /*friends*/) {}
  virtual void OnOperationFailed(wire::OperationFailed::Operation /*operation*/, ErrorCode /*code*/,
                                 const std::string& /*message*/) {}
  virtual void OnDisconnected(const DisconnectInfo& /*info*/) {}
  // Room traffic from other members, stamped with the sender's actor number: the
  // ground that networked objects are built on.
  virtual void OnCall(const wire::Call& /*call*/) {}
  virtual void OnMovement(const wire::Movement& /*movement*/) {}
  virtual void OnInstantiate(const wire::Instantiate& /*instantiate*/) {}
  virtual void OnDestroy(const wire::Destroy& /*destroy*/) {}
  virtual void OnStream(const wire::Stream& /*stream*/) {}
  // The host loaded a level (its name); the room's scene is now that one.
  virtual void OnLevelLoaded(const std::string& /*name*/) {}
};

}  // namespace ef::net
