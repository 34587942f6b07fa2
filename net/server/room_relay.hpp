#pragma once

#include "net/proto/wire.pb.h"
#include "net/server/outbox.hpp"
#include "net/server/room.hpp"
#include "net/server/server_config.hpp"

namespace ef::net {

// The traffic of networked objects inside one room: remote calls, movement,
// instantiation, destruction, state streams and the host's level loads. Enforces
// who may do what: an object's owner (told by its view id; scene objects belong
// to the host) alone writes its stream and movement or destroys it, and only the
// host loads levels. The sender of everything is the authenticated member.
class RoomRelay {
 public:
  RoomRelay(const ServerLimits& limits, Outbox& outbox) : limits_(limits), outbox_(outbox) {}

  void Handle(PeerId peer, Room& room, const RoomMember& member, const wire::ClientMessage& message);

 private:
  using Op = wire::OperationFailed::Operation;

  void Call(PeerId peer, Room& room, const RoomMember& member, const wire::Call& call);
  void Instantiate(PeerId peer, Room& room, const RoomMember& member, const wire::Instantiate& request);
  void Destroy(PeerId peer, Room& room, const RoomMember& member, const wire::Destroy& request);
  void Stream(PeerId peer, Room& room, const RoomMember& member, const wire::Stream& stream);
  void LoadLevel(PeerId peer, Room& room, const RoomMember& member, const wire::LoadLevel& load);
  // Whether the member controls the object with this view id now.
  static bool Owns(const Room& room, const RoomMember& member, uint32_t viewId);
  void Fail(PeerId peer, Op op, wire::ErrorCode code, const std::string& message);

  const ServerLimits& limits_;
  Outbox& outbox_;
};

}  // namespace ef::net
