#include "net/server/room_service.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "net/proto/protocol_version.hpp"
#include "net/server/room_name.hpp"

namespace ef::net {
namespace {

bool IsUserId(const std::string& id) {
  return id.size() == 64 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::vector<std::string> ToVector(const google::protobuf::RepeatedPtrField<std::string>& list) {
  return {list.begin(), list.end()};
}

}  // namespace

RoomService::RoomService(const ServerConfig& config, IdentityStore& identities, Outbox& outbox)
    : config_(config), identities_(identities), outbox_(outbox), relay_(config.limits, outbox) {}

void RoomService::Connected(PeerId peer, std::string /*address*/) { players_[peer] = PlayerState{}; }

void RoomService::Disconnected(PeerId peer) {
  auto it = players_.find(peer);
  if (it == players_.end()) return;
  if (it->second.room) Leave(peer, it->second, false, false);
  lobby_.Leave(peer);
  if (auto owner = byUserId_.find(it->second.userId); owner != byUserId_.end() && owner->second == peer)
    byUserId_.erase(owner);
  players_.erase(it);
}

std::string RoomService::UserOf(PeerId peer) const {
  auto it = players_.find(peer);
  return it == players_.end() ? "" : it->second.userId;
}

void RoomService::Drop(PeerId peer, wire::ErrorCode code, const std::string& reason) {
  Disconnected(peer);
  outbox_.Close(peer, code, reason);
}

void RoomService::Fail(PeerId peer, Op op, wire::ErrorCode code, const std::string& message) {
  outbox_.SendFailure(peer, op, code, message);
}

std::vector<PeerId> RoomService::OthersIn(const Room& room, PeerId except) const {
  std::vector<PeerId> peers;
  for (const auto& m : room.Members())
    if (m.peer != except) peers.push_back(m.peer);
  return peers;
}

void RoomService::Handle(PeerId peer, const wire::ClientMessage& message) {
  auto it = players_.find(peer);
  if (it == players_.end()) return;
  PlayerState& player = it->second;
  using M = wire::ClientMessage;
  if (message.kind_case() == M::kPing) {
    wire::ServerMessage out;
    out.mutable_pong()->set_client_time_us(message.ping().client_time_us());
    outbox_.Send(peer, out);
    return;
  }
  if (!player.authenticated) {
    if (message.kind_case() == M::kAuthenticate) return Authenticate(peer, player, message.authenticate());
    return Drop(peer, wire::NOT_AUTHENTICATED, "a message before authentication");
  }
  switch (message.kind_case()) {
    case M::kAuthenticate:
      return Drop(peer, wire::MALFORMED_MESSAGE, "authenticated twice");
    case M::kJoinLobby:
      return JoinLobby(peer, player);
    case M::kCreateRoom: {
      const auto& m = message.create_room();
      return Create(peer, player, m.name(), m.options(), ToVector(m.expected_users()),
                    wire::OperationFailed::CREATE);
    }
    case M::kJoinRoom:
      return Join(peer, player, message.join_room().name(), ToVector(message.join_room().expected_users()),
                  false, {});
    case M::kJoinOrCreateRoom: {
      const auto& m = message.join_or_create_room();
      return Join(peer, player, m.name(), ToVector(m.expected_users()), true, m.options());
    }
    case M::kJoinRandomRoom:
      return JoinRandom(peer, player);
    case M::kLeaveRoom:
      if (!player.room) return Fail(peer, wire::OperationFailed::LEAVE, wire::NOT_IN_ROOM, "not in a room");
      return Leave(peer, player, message.leave_room().become_inactive(), true);
    case M::kSetRoomVisible:
      return SetVisible(peer, player, message.set_room_visible().visible());
    case M::kFindFriends:
      return FindFriends(peer, message.find_friends());
    case M::kCall:
    case M::kMovement:
    case M::kInstantiate:
    case M::kDestroy:
    case M::kStream:
    case M::kLoadLevel:
      return Relay(peer, player, message);
    default:
      return Drop(peer, wire::MALFORMED_MESSAGE, "a message of no known kind");
  }
}

void RoomService::Authenticate(PeerId peer, PlayerState& player, const wire::Authenticate& auth) {
  if (auth.protocol() != wire::kProtocolVersion)
    return Drop(peer, wire::PROTOCOL_MISMATCH,
                fmt::format("protocol {}, the server speaks {}", auth.protocol(), wire::kProtocolVersion));
  if (!IsUserId(auth.user_id()))
    return Drop(peer, wire::INVALID_USER_ID, "the user id must be 64 lower-case hexadecimal characters");
  if (HasControlCharacter(auth.nickname()))
    return Drop(peer, wire::INVALID_NICKNAME, "nickname with a control character");
  if (auth.secret().size() < 16 || auth.secret().size() > 64)
    return Drop(peer, wire::INVALID_SECRET, "the device secret must be 16 to 64 bytes");
  switch (identities_.Bind(auth.user_id(), auth.secret())) {
    case BindResult::Refused:
      return Drop(peer, wire::IDENTITY_TAKEN, "this user id belongs to another device");
    case BindResult::Failed:
      return Drop(peer, wire::SERVER_ERROR, "the identity store did not answer");
    case BindResult::Bound:
    case BindResult::Matched:
      break;
  }
  if (auto earlier = byUserId_.find(auth.user_id()); earlier != byUserId_.end())
    Drop(earlier->second, wire::SIGNED_IN_ELSEWHERE, "the same user signed in again");
  player.userId = auth.user_id();
  player.nickname = auth.nickname();
  player.authenticated = true;
  byUserId_[player.userId] = peer;
  wire::ServerMessage out;
  out.mutable_welcome()->set_region(config_.region);
  out.mutable_welcome()->set_protocol(wire::kProtocolVersion);
  outbox_.Send(peer, out);
}

void RoomService::JoinLobby(PeerId peer, PlayerState& player) {
  if (player.room) return Fail(peer, wire::OperationFailed::LOBBY, wire::ALREADY_IN_ROOM, "in a room");
  lobby_.Join(peer);
  wire::ServerMessage joined;
  joined.mutable_lobby_joined();
  outbox_.Send(peer, joined);
  std::vector<const Room*> listed;
  for (const auto& [name, room] : rooms_)
    if (room->Listed()) listed.push_back(room.get());
  std::sort(listed.begin(), listed.end(),
            [](const Room* a, const Room* b) { return a->Order() < b->Order(); });
  wire::ServerMessage list;
  list.mutable_room_list()->set_full(true);
  for (const Room* room : listed) *list.mutable_room_list()->add_rooms() = room->Entry();
  outbox_.Send(peer, list);
}

void RoomService::Create(PeerId peer, PlayerState& player, const std::string& name,
                         const wire::RoomOptions& requested, const std::vector<std::string>& expected,
                         Op op) {
  if (player.room) return Fail(peer, op, wire::ALREADY_IN_ROOM, "already in a room");
  RoomName parsed = ParseRoomName(name);
  if (parsed.error.empty() && parsed.locked && parsed.password.empty()) parsed.error = "empty password";
  if (!parsed.error.empty()) return Fail(peer, op, wire::INVALID_ROOM_NAME, parsed.error);
  if (rooms_.count(parsed.listed)) return Fail(peer, op, wire::ROOM_NAME_TAKEN, "a room of that name exists");
  wire::RoomOptions options = requested;
  const uint32_t limit = config_.limits.maxPlayersPerRoom;
  if (options.max_players() == 0 || options.max_players() > limit) options.set_max_players(limit);
  auto room = std::make_unique<Room>(parsed.listed, parsed.password, parsed.locked, options, roomOrder_++);
  if (room->CanJoin(player.userId, expected) != wire::ERROR_NONE)
    return Fail(peer, op, wire::ROOM_FULL, "more expected users than places");
  Room& created = *room;
  rooms_.emplace(parsed.listed, std::move(room));
  Enter(peer, player, created, expected, true);
}

void RoomService::Join(PeerId peer, PlayerState& player, const std::string& name,
                       const std::vector<std::string>& expected, bool orCreate,
                       const wire::RoomOptions& options) {
  const Op op = wire::OperationFailed::JOIN;
  if (player.room) return Fail(peer, op, wire::ALREADY_IN_ROOM, "already in a room");
  const RoomName parsed = ParseRoomName(name);
  if (!parsed.error.empty()) return Fail(peer, op, wire::INVALID_ROOM_NAME, parsed.error);
  auto it = rooms_.find(parsed.listed);
  if (it == rooms_.end()) {
    if (orCreate) return Create(peer, player, name, options, expected, op);
    return Fail(peer, op, wire::ROOM_NOT_FOUND, "no room of that name");
  }
  Room& room = *it->second;
  if (room.Locked() && !room.PasswordMatches(parsed.password))
    return Fail(peer, op, wire::WRONG_PASSWORD, "wrong password");
  if (auto code = room.CanJoin(player.userId, expected); code != wire::ERROR_NONE)
    return Fail(peer, op, code, code == wire::ROOM_CLOSED ? "the room is closed" : "the room is full");
  Enter(peer, player, room, expected, false);
}

void RoomService::JoinRandom(PeerId peer, PlayerState& player) {
  const Op op = wire::OperationFailed::JOIN_RANDOM;
  if (player.room) return Fail(peer, op, wire::ALREADY_IN_ROOM, "already in a room");
  std::vector<Room*> candidates;
  for (const auto& [name, room] : rooms_)
    if (room->Listed() && !room->Locked() && room->CanJoin(player.userId, {}) == wire::ERROR_NONE)
      candidates.push_back(room.get());
  if (candidates.empty()) return Fail(peer, op, wire::NO_MATCH_FOUND, "no open room with a free place");
  std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
  Enter(peer, player, *candidates[pick(random_)], {}, false);
}

void RoomService::Enter(PeerId peer, PlayerState& player, Room& room,
                        const std::vector<std::string>& expected, bool created) {
  lobby_.Leave(peer);
  const RoomMember& member = room.Add(peer, player.userId, player.nickname, expected);
  player.room = &room;
  wire::ServerMessage joined;
  auto* j = joined.mutable_room_joined();
  *j->mutable_room() = room.Entry();
  *j->mutable_options() = room.Options();
  j->set_local_actor(member.actor);
  j->set_host_actor(room.HostActor());
  j->set_created(created);
  for (const auto& m : room.Members()) *j->add_players() = room.PlayerRecord(m);
  for (const auto& id : room.ExpectedUsers()) j->add_expected_users(id);
  j->set_level(room.Level());
  outbox_.Send(peer, joined);
  for (const CacheEntry& entry : room.Cached()) outbox_.Send(peer, entry.message);
  wire::ServerMessage entered;
  *entered.mutable_player_entered()->mutable_player() = room.PlayerRecord(member);
  outbox_.Send(OthersIn(room, peer), entered, 0);
  lobby_.Changed(room.Entry());
}

void RoomService::Leave(PeerId peer, PlayerState& player, bool becameInactive, bool tellLeaver) {
  Room& room = *player.room;
  player.room = nullptr;
  const RoomMember* member = room.Member(peer);
  wire::ServerMessage left;
  left.mutable_player_left()->set_became_inactive(becameInactive);
  if (member) *left.mutable_player_left()->mutable_player() = room.PlayerRecord(*member);
  const bool hostMoved = room.Remove(peer);
  const auto others = OthersIn(room, peer);
  outbox_.Send(others, left, 0);
  if (hostMoved) {
    wire::ServerMessage host;
    host.mutable_host_changed()->set_host_actor(room.HostActor());
    outbox_.Send(others, host, 0);
  }
  lobby_.Changed(room.Entry());
  if (tellLeaver) {
    wire::ServerMessage done;
    done.mutable_room_left();
    outbox_.Send(peer, done);
  }
  if (room.Empty()) rooms_.erase(room.ListedName());
}

void RoomService::SetVisible(PeerId peer, PlayerState& player, bool visible) {
  const Op op = wire::OperationFailed::SET_VISIBLE;
  if (!player.room) return Fail(peer, op, wire::NOT_IN_ROOM, "not in a room");
  Room& room = *player.room;
  const RoomMember* member = room.Member(peer);
  if (!member || member->actor != room.HostActor())
    return Fail(peer, op, wire::NOT_HOST, "only the host may");
  room.SetVisible(visible);
  wire::ServerMessage out;
  out.mutable_room_visibility()->set_visible(visible);
  outbox_.Send(OthersIn(room, 0), out, 0);
  lobby_.Changed(room.Entry());
}

void RoomService::FindFriends(PeerId peer, const wire::FindFriends& request) {
  wire::ServerMessage out;
  auto* list = out.mutable_friend_list();
  for (const auto& id : request.user_ids()) {
    auto* info = list->add_friends();
    info->set_user_id(id);
    auto it = byUserId_.find(id);
    if (it == byUserId_.end()) continue;
    info->set_online(true);
    const PlayerState& other = players_.at(it->second);
    if (other.room) info->set_room(other.room->ListedName());
  }
  outbox_.Send(peer, out);
}

void RoomService::Relay(PeerId peer, PlayerState& player, const wire::ClientMessage& message) {
  if (!player.room) {
    // Movement still in flight after a leave is expected and worth nothing.
    if (!message.has_movement()) Fail(peer, wire::OperationFailed::CALL, wire::NOT_IN_ROOM, "not in a room");
    return;
  }
  relay_.Handle(peer, *player.room, *player.room->Member(peer), message);
}

}  // namespace ef::net
