/*
 * Checks each object message from a room member against the sender's rights, stamps the sending
 * actor on calls, movement, streams and destructions and the owner on instantiations, and passes
 * the result to the other members. Handle picks the path by message kind. Calls marked as buffered
 * and all instantiations must first find space in the room's cache, and a message that finds none
 * is relayed to nobody. Refusals go back to the sender through the outbox, except for movement,
 * which is dropped in silence. Only the chat budgets live here; the rest of the state belongs to
 * the room.
 */
#include "net/server/room_relay.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/log.hpp"
#include "net/proto/call_rules.hpp"
#include "net/proto/protocol_version.hpp"

namespace ef::net {
namespace {

// A steady clock, so that setting the system time neither refills nor starves the chat buckets.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Counts bytes, not characters, over the string arguments together, so splitting a long text
// across arguments gains nothing.
size_t StringBytes(const wire::Call& call) {
  size_t bytes = 0;
  for (const wire::Argument& argument : call.arguments())
    if (argument.has_string_value()) bytes += argument.string_value().size();
  return bytes;
}

}  // namespace

// Asks with the current host each time, so control of scene objects moves with the host and
// nothing has to be updated here.
bool RoomRelay::Owns(const Room& room, const RoomMember& member, uint32_t viewId) {
  return wire::ViewController(viewId, room.HostActor()) == member.actor;
}

void RoomRelay::Fail(PeerId peer, Op op, wire::ErrorCode code, const std::string& message) {
  Log("server event=refused-operation peer={} operation={} code={} reason=\"{}\"", peer,
      wire::OperationFailed::Operation_Name(op), wire::ErrorCode_Name(code), message);
  outbox_.SendFailure(peer, op, code, message);
}

size_t RoomRelay::MemberShare(const Room& room) const {
  // Each member's share of the room's cache, so that no member's buffered
  // calls or objects can crowd out another's.
  const size_t places = std::max<size_t>(1, room.Options().max_players());
  // With 1000 entries and 8 places each member may hold 125. The inner minimum avoids a division
  // by zero when the room states no places, and the outer one leaves every member at least one
  // entry when places outnumber entries.
  return std::max<size_t>(1, limits_.maxCachedCallsPerRoom / places);
}

std::string RoomRelay::CheckSender(const Room& room, const RoomMember& member, const wire::Call& call,
                                   const wire::CallRule*& rule, wire::ErrorCode& code) {
  // Left null for an unknown method, so callers may use the rule only after an empty result. The
  // code is written only on a refusal.
  rule = wire::FindCallRule(call.method());
  if (!rule) {
    code = wire::UNKNOWN_CALL;
    return "not a call of the room protocol";
  }
  if (wire::MaySend(rule->sender, member.actor, room.HostActor(), call.view_id())) return "";
  code = rule->sender == wire::CallSender::Host ? wire::NOT_HOST : wire::NOT_OWNER;
  return fmt::format("{} to view {} is sent by {} only", rule->name, call.view_id(), ToString(rule->sender));
}

void RoomRelay::Handle(PeerId peer, Room& room, const RoomMember& member,
                       const wire::ClientMessage& message) {
  using M = wire::ClientMessage;
  switch (message.kind_case()) {
    case M::kCall:
      return Call(peer, room, member, message.call());
    case M::kMovement: {
      // Samples of an object the sender no longer controls (a host switch in
      // flight) are worth nothing: dropped without a word.
      if (!Owns(room, member, message.movement().view_id())) return;
      wire::ServerMessage out;
      *out.mutable_movement() = message.movement();
      // Overwrites whatever sender the client filled in; receivers can rely on the actor the
      // server knows.
      out.mutable_movement()->set_sender(member.actor);
      return outbox_.Send(room.PeersExcept(peer), out, wire::kMovementChannel);
    }
    case M::kInstantiate:
      return Instantiate(peer, room, member, message.instantiate());
    case M::kDestroy:
      return Destroy(peer, room, member, message.destroy());
    case M::kStream:
      return Stream(peer, room, member, message.stream());
    case M::kLoadLevel:
      return LoadLevel(peer, room, member, message.load_level());
    default:
      // Kinds not listed here are ignored without an answer.
      return;
  }
}

void RoomRelay::Call(PeerId peer, Room& room, const RoomMember& member, const wire::Call& call) {
  const Op op = wire::OperationFailed::CALL;
  wire::ErrorCode code = wire::ERROR_NONE;
  const wire::CallRule* rule = nullptr;
  if (auto why = CheckSender(room, member, call, rule, code); !why.empty()) return Fail(peer, op, code, why);
  // ChatAllowed has already answered the peer when it returns false, so a plain return is enough.
  if (wire::IsChat(*rule) && !ChatAllowed(peer, member, call)) return;
  wire::ServerMessage out;
  *out.mutable_call() = call;
  out.mutable_call()->set_sender(member.actor);
  if (call.buffered()) {
    // Cached before it is sent: a call refused for lack of space reaches nobody, so present and
    // later players do not end up with different rooms.
    if (auto why = CacheFor(room, member, CacheEntry{member.actor, call.view_id(), 1, out}); !why.empty())
      return Fail(peer, op, wire::CACHE_FULL, why);
  }
  outbox_.Send(room.PeersExcept(peer), out, wire::kReliableChannel);
}

// The budget is taken before the length is checked, so a flood of over-long
// lines is cut like any other and logs once.
bool RoomRelay::ChatAllowed(PeerId peer, const RoomMember& member, const wire::Call& call) {
  const Op op = wire::OperationFailed::CALL;
  // The bucket is built only for a peer not yet in the map; for a known peer the existing budget
  // comes back with what is left of it.
  auto [it, added] =
      chat_.try_emplace(peer, ChatBudget{TokenBucket(limits_.chatPerSecond, limits_.chatBurst)});
  ChatBudget& budget = it->second;
  if (!budget.bucket.Take(Now())) {
    // exchange returns the old flag while setting it, so only the first refusal of a flood is
    // logged.
    if (!std::exchange(budget.floodLogged, true))
      Log("server event=chat-flood peer={} actor={} user={} call={} burst={:g} per_s={:g}", peer,
          member.actor, member.userId, call.method(), limits_.chatBurst, limits_.chatPerSecond);
    // Goes to the outbox directly, because Fail would write a log line for each refused message.
    // At 0.5 messages per second the text promises one more every 2 s.
    outbox_.SendFailure(peer, op, wire::RATE_LIMITED,
                        fmt::format("{} refused: more than {:g} chat messages in a row; one more every "
                                    "{:g} s",
                                    call.method(), limits_.chatBurst, 1 / limits_.chatPerSecond));
    return false;
  }
  // A message within the budget ends the flood, so the next one is logged again.
  budget.floodLogged = false;
  if (const size_t bytes = StringBytes(call); bytes > limits_.chatMaxBytes) {
    // The token is already spent here, so over-long lines use up the budget too.
    Fail(peer, op, wire::MALFORMED_MESSAGE,
         fmt::format("{} refused: {} bytes of text, at most {}", call.method(), bytes, limits_.chatMaxBytes));
    return false;
  }
  return true;
}

std::string RoomRelay::CacheFor(Room& room, const RoomMember& member, CacheEntry entry) {
  const size_t share = MemberShare(room);
  // The member's own share is checked before the room's total, so the answer tells a player when
  // its own entries are the reason.
  if (room.CachedBy(member.actor) >= share)
    return fmt::format("this player holds its share of the room's cache ({} entries)", share);
  if (!room.Cache(std::move(entry), limits_.maxCachedCallsPerRoom))
    return "the room holds too many buffered calls and objects";
  return "";
}

void RoomRelay::Instantiate(PeerId peer, Room& room, const RoomMember& member,
                            const wire::Instantiate& request) {
  const Op op = wire::OperationFailed::INSTANTIATE;
  const uint32_t first = request.view_id(), count = request.view_count();
  // The position within the actor's block of view ids. Position 0 is refused, and the range must
  // end inside the block: if a block held 1000 ids, first 2998 with count 2 gives 998 + 2 = 1000
  // and passes, while count 3 is refused.
  const uint32_t slot = first % wire::kViewsPerActor;
  if (wire::ViewOwner(first) != member.actor || slot == 0 || count == 0 ||
      slot + count > wire::kViewsPerActor)
    return Fail(peer, op, wire::INVALID_VIEW,
                fmt::format("view ids {}+{} are not in actor {}'s range", first, count, member.actor));
  wire::ServerMessage out;
  *out.mutable_instantiate() = request;
  out.mutable_instantiate()->set_owner(member.actor);
  // Objects are cached without being asked, since later joiners need them. The entry covers the
  // whole view range, which lets ForgetObject clear calls bound to the object's other views.
  if (auto why = CacheFor(room, member, CacheEntry{member.actor, first, count, out}); !why.empty())
    return Fail(peer, op, wire::CACHE_FULL, why);
  outbox_.Send(room.PeersExcept(peer), out, wire::kReliableChannel);
}

void RoomRelay::Destroy(PeerId peer, Room& room, const RoomMember& member, const wire::Destroy& request) {
  wire::ServerMessage out;
  auto* relayed = out.mutable_destroy();
  relayed->set_sender(member.actor);
  // Each id is judged alone: a refused one gets its own answer and the others still go through.
  for (uint32_t id : request.view_ids()) {
    if (!Owns(room, member, id)) {
      Fail(peer, wire::OperationFailed::DESTROY, wire::NOT_OWNER,
           fmt::format("view {} belongs to another player", id));
      continue;
    }
    // Also taken out of the cache, or a later joiner would be given an object that is gone.
    room.ForgetObject(id);
    relayed->add_view_ids(id);
  }
  // Nothing is sent when every id was refused or the list was empty.
  if (relayed->view_ids_size() > 0) outbox_.Send(room.PeersExcept(peer), out, wire::kReliableChannel);
}

void RoomRelay::Stream(PeerId peer, Room& room, const RoomMember& member, const wire::Stream& stream) {
  // Unlike stale movement, a stream from the wrong member is answered. Accepted streams are
  // relayed but not cached.
  if (!Owns(room, member, stream.view_id()))
    return Fail(peer, wire::OperationFailed::STREAM, wire::NOT_OWNER,
                fmt::format("only the owner of view {} writes its stream", stream.view_id()));
  wire::ServerMessage out;
  *out.mutable_stream() = stream;
  out.mutable_stream()->set_sender(member.actor);
  outbox_.Send(room.PeersExcept(peer), out, wire::kReliableChannel);
}

void RoomRelay::LoadLevel(PeerId peer, Room& room, const RoomMember& member, const wire::LoadLevel& load) {
  if (member.actor != room.HostActor())
    return Fail(peer, wire::OperationFailed::LOAD_LEVEL, wire::NOT_HOST, "only the host loads levels");
  // Clears the cache along with the change of level, so someone joining afterwards does not
  // receive objects of the old one.
  room.LoadLevel(load.name());
  wire::ServerMessage out;
  *out.mutable_level_loaded() = load;
  outbox_.Send(room.PeersExcept(peer), out, wire::kReliableChannel);
}

}  // namespace ef::net
