#pragma once

#include <string>
#include <unordered_map>

#include "net/proto/call_rules.hpp"
#include "net/proto/wire.pb.h"
#include "net/server/outbox.hpp"
#include "net/server/room.hpp"
#include "net/server/server_config.hpp"
#include "net/server/token_bucket.hpp"

namespace ef::net {

// The traffic of networked objects inside one room: remote calls, movement,
// instantiation, destruction, state streams and the host's level loads. Enforces
// who may do what: an object's owner (told by its view id; scene objects belong
// to the host) alone writes its stream and movement or destroys it, and only the
// host loads levels; each remote call's sender rule (net/proto/call_rules.hpp)
// decides who may send it. Every member has a fair share of the room's cache.
// Chat-like calls (a player's own words on the partner's screen) are bounded in
// length and in number per member, however the member hops between rooms.
// The sender of everything is the authenticated member; a refusal is logged
// and answered, and the peer stays.
class RoomRelay {
 public:
  RoomRelay(const ServerLimits& limits, Outbox& outbox) : limits_(limits), outbox_(outbox) {}

  void Handle(PeerId peer, Room& room, const RoomMember& member, const wire::ClientMessage& message);
  // The peer has gone: its chat budget goes with it.
  void Forget(PeerId peer) { chat_.erase(peer); }

 private:
  using Op = wire::OperationFailed::Operation;

  void Call(PeerId peer, Room& room, const RoomMember& member, const wire::Call& call);
  void Instantiate(PeerId peer, Room& room, const RoomMember& member, const wire::Instantiate& request);
  void Destroy(PeerId peer, Room& room, const RoomMember& member, const wire::Destroy& request);
  void Stream(PeerId peer, Room& room, const RoomMember& member, const wire::Stream& stream);
  void LoadLevel(PeerId peer, Room& room, const RoomMember& member, const wire::LoadLevel& load);
  // Whether the member controls the object with this view id now.
  static bool Owns(const Room& room, const RoomMember& member, uint32_t viewId);
  // Why the member may not send this call ("" when it may, and `rule` is the call's),
  // with the code to answer.
  static std::string CheckSender(const Room& room, const RoomMember& member, const wire::Call& call,
                                 const wire::CallRule*& rule, wire::ErrorCode& code);
  size_t MemberShare(const Room& room) const;
  // Keeps the entry in the room's cache within the member's share; "" or why not.
  std::string CacheFor(Room& room, const RoomMember& member, CacheEntry entry);
  // Whether a chat-like call may go on; answers the peer when not.
  bool ChatAllowed(PeerId peer, const RoomMember& member, const wire::Call& call);
  void Fail(PeerId peer, Op op, wire::ErrorCode code, const std::string& message);

  // A member's chat budget, and whether its current flood has been logged.
  struct ChatBudget {
    TokenBucket bucket;
    bool floodLogged = false;
  };

  const ServerLimits& limits_;
  Outbox& outbox_;
  std::unordered_map<PeerId, ChatBudget> chat_;
};

}  // namespace ef::net
