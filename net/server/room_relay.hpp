#pragma once

#include <string>

#include "net/proto/wire.pb.h"
#include "net/server/outbox.hpp"
#include "net/server/room.hpp"
#include "net/server/server_config.hpp"

namespace ef::net {

// The traffic of networked objects inside one room: remote calls, movement,
// instantiation, destruction, state streams and the host's level loads. Enforces
// who may do what: an object's owner (told by its view id; scene objects belong
// to the host) alone writes its stream and movement or destroys it, and only the
// host loads levels; each remote call's sender rule (net/proto/call_rules.hpp)
// decides who may send it. Every member has a fair share of the room's cache.
// The sender of everything is the authenticated member; a refusal is logged
// and answered, and the peer stays.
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
  // Why the member may not send this call ("" when it may), with the code to answer.
  static std::string CheckSender(const Room& room, const RoomMember& member, const wire::Call& call,
                                 wire::ErrorCode& code);
  size_t MemberShare(const Room& room) const;
  // Keeps the entry in the room's cache within the member's share; "" or why not.
  std::string CacheFor(Room& room, const RoomMember& member, CacheEntry entry);
  void Fail(PeerId peer, Op op, wire::ErrorCode code, const std::string& message);

  const ServerLimits& limits_;
  Outbox& outbox_;
};

}  // namespace ef::net
