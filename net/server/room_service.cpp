/*
 * Applies the rules of rooms for one worker: it takes decoded client messages, checks them against
 * the peer's state, and answers through the outbox. A peer starts unauthenticated with a nonce,
 * signs in by signing it, and may then watch the lobby or be in one room at a time. Rooms of this
 * worker live in its own map, while the directory shared by the node's workers records names,
 * places and presence; a request for a room held elsewhere is answered with a redirect. Changes to
 * a room are published to the directory and come back to lobby watchers through Flush. Dropping a
 * peer erases its player entry, so code holding a reference to that entry must return at once.
 */
#include "net/server/room_service.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/core/log.hpp"
#include "net/proto/protocol_version.hpp"
#include "net/proto/sign_in.hpp"
#include "net/server/room_name.hpp"

namespace ef::net {
namespace {

// Upper-case digits are refused, so one id has one spelling; ids are compared as plain text, for
// instance when a kick is matched to its player.
bool IsUserId(const std::string& id) {
  return id.size() == 64 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The parameter must be unsigned: where char is signed, a UTF-8 byte such as 0xC3 would read as
// -61, fall below 0x20 and make an accented nickname fail.
bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::vector<std::string> ToVector(const google::protobuf::RepeatedPtrField<std::string>& list) {
  return {list.begin(), list.end()};
}

// Seconds on the steady clock, so a change of the wall clock neither shortens nor stretches a
// password wait. The value has no meaning as a date; use it only for differences.
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The guess counters are keyed by text, since one is kept per address; this gives the counter kept
// per peer a key of the same type.
std::string PeerKey(PeerId peer) { return std::to_string(peer); }

}  // namespace

// The directory and identities belong to the shared node state and the outbox to the caller, so
// all of them must outlive this service.
RoomService::RoomService(const ServerConfig& config, NodeShared& shared, uint32_t worker, Outbox& outbox)
    : config_(config),
      shared_(shared),
      directory_(shared.directory()),
      identities_(shared.identities()),
      self_{shared.directory().Node(), worker},
      outbox_(outbox),
      relay_(config.limits, outbox) {}

// Carries what the directory has gathered for this worker into its own state: first the
// connections to let go, then the room changes. Publish writes only to the directory, so lobby
// watchers learn of a change, even one made by this worker, when this runs.
void RoomService::Flush() {
  for (const Kick& kick : directory_.TakeKicks(self_.worker)) {
    // The kick was queued earlier, so the peer may have left since. Both the peer and its user id
    // must still match, or the kick is skipped.
    auto it = players_.find(kick.peer);
    if (it != players_.end() && it->second.userId == kick.userId)
      Drop(kick.peer, wire::SIGNED_IN_ELSEWHERE, "the same user signed in again");
  }
  for (const RoomRecord& room : directory_.TakeLobbyChanges(self_.worker)) lobby_.Changed(room);
  lobby_.Flush(outbox_);
}

void RoomService::Connected(PeerId peer, std::string address) {
  // Assigning a fresh state clears whatever the map held under this id, so the peer starts with no
  // room and not authenticated.
  PlayerState& player = players_[peer] = PlayerState{};
  player.address = std::move(address);
  if (!wire::SodiumReady()) return Drop(peer, wire::SERVER_ERROR, "no random source for sign-in challenges");
  // The nonce is kept with the player as well as sent, because Authenticate verifies the signature
  // against the kept copy.
  player.nonce.resize(wire::kSignInNonceBytes);
  randombytes_buf(player.nonce.data(), player.nonce.size());
  wire::ServerMessage out;
  out.mutable_sign_in_challenge()->set_nonce(player.nonce);
  out.mutable_sign_in_challenge()->set_region(config_.region);
  outbox_.Send(peer, out);
}

// Removes each trace of the peer here and in the directory, but sends that peer nothing and leaves
// its connection alone; Drop adds the closing. An unknown peer is ignored, so a second call does
// no harm.
void RoomService::Disconnected(PeerId peer) {
  auto it = players_.find(peer);
  if (it == players_.end()) return;
  if (it->second.room) Leave(peer, it->second, false, false);
  lobby_.Leave(peer);
  // Only a peer that finished signing in has an entry to remove. The session goes along with the
  // user id, which tells this connection from a newer one of the same user.
  if (it->second.authenticated) directory_.SignOut(it->second.userId, Session(peer));
  // Only the count of this connection is forgotten. The one kept per address stays, so
  // reconnecting does not clear the wait after wrong passwords.
  peerGuesses_.Forget(PeerKey(peer));
  relay_.Forget(peer);
  // This must come last: Leave and SignOut above read the player through the same iterator.
  players_.erase(it);
}

// Empty for an unknown peer and for one that has not signed in. The server's sweep relies on the
// latter to find connections that are late to sign in.
std::string RoomService::UserOf(PeerId peer) const {
  auto it = players_.find(peer);
  return it == players_.end() ? "" : it->second.userId;
}

// Ends the peer's state before its connection, so the others in its room hear that it left. The
// player entry is gone on return: a caller may not touch its PlayerState reference afterwards.
void RoomService::Drop(PeerId peer, wire::ErrorCode code, const std::string& reason) {
  Disconnected(peer);
  outbox_.Close(peer, code, reason);
}

void RoomService::Fail(PeerId peer, Op op, wire::ErrorCode code, const std::string& message) {
  outbox_.SendFailure(peer, op, code, message);
}

void RoomService::Handle(PeerId peer, const wire::ClientMessage& message) {
  auto it = players_.find(peer);
  if (it == players_.end()) return;
  PlayerState& player = it->second;
  using M = wire::ClientMessage;
  // Answered before the sign-in check, so a client can measure the round trip at any time. Its own
  // timestamp goes back unchanged, so the two clocks need not agree.
  if (message.kind_case() == M::kPing) {
    wire::ServerMessage out;
    out.mutable_pong()->set_client_time_us(message.ping().client_time_us());
    outbox_.Send(peer, out);
    return;
  }
  // Until sign-in succeeds, a message other than a ping or the sign-in itself costs the peer its
  // connection. The handlers below can therefore count on a user id.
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

// Checks run from the cheap to the costly: version, text and sizes first, then the key's user id,
// the signature and the identity store. Each failure drops the peer, which erases the player, so
// each must return at once.
void RoomService::Authenticate(PeerId peer, PlayerState& player, const wire::Authenticate& auth) {
  if (auth.protocol() != wire::kProtocolVersion)
    return Drop(peer, wire::PROTOCOL_MISMATCH,
                fmt::format("protocol {}, the server speaks {}", auth.protocol(), wire::kProtocolVersion));
  if (!IsUserId(auth.user_id()))
    return Drop(peer, wire::INVALID_USER_ID, "the user id must be 64 lower-case hexadecimal characters");
  if (HasControlCharacter(auth.nickname()))
    return Drop(peer, wire::INVALID_NICKNAME, "nickname with a control character");
  if (auth.public_key().size() != wire::kPublicKeyBytes || auth.signature().size() != wire::kSignatureBytes)
    return Drop(peer, wire::INVALID_SIGNATURE,
                "a sign-in needs a 32-byte public key and a 64-byte signature");
  if (wire::UserIdOfKey(auth.public_key()) != auth.user_id())
    return Drop(peer, wire::USER_ID_MISMATCH, "the user id is not the one of this public key");
  // A nonce answers one sign-in only.
  const std::string nonce = std::exchange(player.nonce, "");
  // The nonce was emptied before this check, so a failed attempt uses it up too. The region is
  // part of what is verified, alongside the nonce.
  if (nonce.empty() || !wire::VerifySignIn(auth.public_key(), auth.signature(), nonce, config_.region))
    return Drop(peer, wire::INVALID_SIGNATURE, "the signature does not answer this connection's challenge");
  // Asked only after the signature holds, so an id is recorded only for someone who has proved to
  // own its key. On false the peer is already dropped and the player reference is dead.
  if (!RecordKey(peer, player, auth)) return;
  // An earlier connection of the user, here or on another worker or node, is let go.
  directory_.SignIn(auth.user_id(), Session(peer));
  player.userId = auth.user_id();
  player.nickname = auth.nickname();
  player.authenticated = true;
  wire::ServerMessage out;
  out.mutable_welcome()->set_region(config_.region);
  out.mutable_welcome()->set_protocol(wire::kProtocolVersion);
  outbox_.Send(peer, out);
}

// Returns true when the id belongs to this key, recording it if it is new. On false the peer has
// been dropped with the reason.
bool RoomService::RecordKey(PeerId peer, const PlayerState& player, const wire::Authenticate& auth) {
  switch (identities_.Lookup(auth.user_id(), auth.public_key())) {
    case KeyLookup::Known:
      return true;
    case KeyLookup::Refused:
      Drop(peer, wire::IDENTITY_TAKEN, "this user id is recorded with another public key");
      return false;
    case KeyLookup::Failed:
      Drop(peer, wire::SERVER_ERROR, "the identity store did not answer");
      return false;
    case KeyLookup::Unknown:
      break;
  }
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // Reached only for ids the store does not know, so returning users do not use up their address's
  // hourly allowance.
  if (!shared_.TakeNewIdentity(player.address, now)) {
    Drop(peer, wire::TOO_MANY_NEW_IDENTITIES,
         fmt::format("more than {} new user ids from this address in an hour",
                     config_.limits.newIdentitiesPerAddressPerHour));
    return false;
  }
  if (!identities_.Record(auth.user_id(), auth.public_key())) {
    Drop(peer, wire::SERVER_ERROR, "the identity store did not record the new user id");
    return false;
  }
  return true;
}

void RoomService::JoinLobby(PeerId peer, PlayerState& player) {
  // Lobby and room exclude each other: this refuses a player in a room, and Enter takes a watcher
  // out of the lobby.
  if (player.room) return Fail(peer, wire::OperationFailed::LOBBY, wire::ALREADY_IN_ROOM, "in a room");
  lobby_.Join(peer, player.userId);
  wire::ServerMessage joined;
  joined.mutable_lobby_joined();
  outbox_.Send(peer, joined);
  // The full list follows the confirmation; later changes arrive through Flush.
  lobby_.SendFull(peer, directory_.Rooms(), outbox_);
}

// Also serves a join that may create, with op JOIN so that failures name the request the client
// made. The room is built and checked locally first, and becomes real only once the directory
// grants its name.
void RoomService::Create(PeerId peer, PlayerState& player, const std::string& name,
                         const wire::RoomOptions& requested, const std::vector<std::string>& expected,
                         Op op) {
  if (player.room) return Fail(peer, op, wire::ALREADY_IN_ROOM, "already in a room");
  RoomName parsed = ParseRoomName(name);
  if (parsed.error.empty() && parsed.locked && parsed.password.empty()) parsed.error = "empty password";
  if (!parsed.error.empty()) return Fail(peer, op, wire::INVALID_ROOM_NAME, parsed.error);
  // An early answer for the common case. Another node can still take the name after this check,
  // which is why ClaimRoom below decides.
  if (rooms_.count(parsed.listed) || directory_.FindRoom(parsed.listed))
    return Fail(peer, op, wire::ROOM_NAME_TAKEN, "a room of that name exists");
  // Each name has one home worker on a node, so two workers asked for the same new name send both
  // players to the same place instead of competing. The redirect carries the room name but not the
  // options.
  if (const uint32_t home = Placement(parsed.listed); home != self_.worker)
    return Redirect(peer, WorkerRef{self_.node, home}, parsed.listed, op);
  if (requested.listed_to_expected() && expected.empty())
    return Fail(peer, op, wire::MALFORMED_MESSAGE,
                "a room listed only to its expected users needs expected users");
  wire::RoomOptions options = requested;
  const uint32_t limit = config_.limits.maxPlayersPerRoom;
  // Zero means no wish and gets the server's limit, as does a larger number. With a limit of 10,
  // requests of 0 and 25 both become 10, while 4 stays 4.
  if (options.max_players() == 0 || options.max_players() > limit) options.set_max_players(limit);
  auto room =
      std::make_unique<Room>(parsed.listed, parsed.password, parsed.locked, options, directory_.NextOrder());
  // Tried on the still empty room, so the creator and the expected users are measured against its
  // places before the name is claimed.
  if (room->CanJoin(player.userId, expected) != wire::ERROR_NONE)
    return Fail(peer, op, wire::ROOM_FULL, "more expected users than places");
  if (!directory_.ClaimRoom(RecordOf(*room))) {
    // Taken a moment ago on another node: one who would join it anyway goes there.
    if (auto taken = directory_.FindRoom(parsed.listed); taken && op == wire::OperationFailed::JOIN)
      return Redirect(peer, taken->at, parsed.listed, op);
    return Fail(peer, op, wire::ROOM_NAME_TAKEN, "a room of that name exists");
  }
  Room& created = *room;
  rooms_.emplace(parsed.listed, std::move(room));
  // The map now owns the room; the reference taken before the move stays valid because only the
  // pointer moved.
  Enter(peer, player, created, expected, true);
}

// Looks among this worker's rooms first, then in the directory, and creates only when neither has
// the name. The name is passed on unparsed, because Create parses it again.
void RoomService::Join(PeerId peer, PlayerState& player, const std::string& name,
                       const std::vector<std::string>& expected, bool orCreate,
                       const wire::RoomOptions& options) {
  const Op op = wire::OperationFailed::JOIN;
  if (player.room) return Fail(peer, op, wire::ALREADY_IN_ROOM, "already in a room");
  const RoomName parsed = ParseRoomName(name);
  if (!parsed.error.empty()) return Fail(peer, op, wire::INVALID_ROOM_NAME, parsed.error);
  auto it = rooms_.find(parsed.listed);
  if (it == rooms_.end()) {
    auto elsewhere = directory_.FindRoom(parsed.listed);
    if (elsewhere && elsewhere->at != self_) {
      // A hidden room answers a plain join as if it did not exist. A join that may create hears
      // that the name is taken, since creating it would fail anyway.
      if ((!elsewhere->visible || elsewhere->listedToExpected) && !elsewhere->Knows(player.userId))
        return Fail(peer, op, orCreate ? wire::ROOM_NAME_TAKEN : wire::ROOM_NOT_FOUND,
                    orCreate ? "a room of that name exists" : "no room of that name");
      return Redirect(peer, elsewhere->at, parsed.listed, op);
    }
    if (orCreate) return Create(peer, player, name, options, expected, op);
    return Fail(peer, op, wire::ROOM_NOT_FOUND, "no room of that name");
  }
  Room& room = *it->second;
  // A hidden room, or one listed only to those it expects, is there only for
  // its members' and expected users' eyes.
  if ((!room.Visible() || room.ListedToExpected()) && !room.Knows(player.userId))
    return Fail(peer, op, orCreate ? wire::ROOM_NAME_TAKEN : wire::ROOM_NOT_FOUND,
                orCreate ? "a room of that name exists" : "no room of that name");
  // The password comes before the check for places, so only someone who knows it learns whether a
  // locked room is closed or full. MayTryPassword has already sent its failure when it returns
  // false.
  if (room.Locked()) {
    if (!MayTryPassword(peer, player)) return;
    if (!room.PasswordMatches(parsed.password)) return WrongPassword(peer, player, room);
  }
  if (auto code = room.CanJoin(player.userId, expected); code != wire::ERROR_NONE)
    return Fail(peer, op, code, code == wire::ROOM_CLOSED ? "the room is closed" : "the room is full");
  Enter(peer, player, room, expected, false);
}

void RoomService::JoinRandom(PeerId peer, PlayerState& player) {
  const Op op = wire::OperationFailed::JOIN_RANDOM;
  if (player.room) return Fail(peer, op, wire::ALREADY_IN_ROOM, "already in a room");
  // Rooms of other workers by what the lobby shows; their worker checks the places kept again.
  std::vector<RoomRecord> candidates;
  for (RoomRecord& record : directory_.Rooms()) {
    const wire::RoomEntry& e = record.entry;
    // A locked room is left out because a random join has no password to give.
    if (e.player_count() == 0 || e.locked() || !e.open() || e.player_count() >= e.max_players()) continue;
    // Nor does a random join find a room the lobby would not show this player.
    if (!record.ListedTo(player.userId)) continue;
    // A local candidate is checked in full here, since Enter below does not check again and
    // expects the room to be in the map.
    if (record.at == self_) {
      auto local = rooms_.find(record.name);
      if (local == rooms_.end() || local->second->CanJoin(player.userId, {}) != wire::ERROR_NONE) continue;
    }
    candidates.push_back(std::move(record));
  }
  if (candidates.empty()) return Fail(peer, op, wire::NO_MATCH_FOUND, "no open room with a free place");
  // Both bounds are inclusive, hence the minus one. The empty list must be refused first, or the
  // subtraction would wrap to a huge index.
  std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
  const RoomRecord& chosen = candidates[pick(random_)];
  if (chosen.at != self_) return Redirect(peer, chosen.at, chosen.name, op);
  Enter(peer, player, *rooms_.at(chosen.name), {}, false);
}

// The same name gives the same worker throughout the node: a hash of 10 with 4 workers gives
// worker 2. The standard promises equal std::hash values only within one run of a program, so do
// not compare results between nodes.
uint32_t RoomService::Placement(const std::string& name) const {
  const uint32_t workers = std::max<uint32_t>(1, directory_.LocalWorkers());
  return static_cast<uint32_t>(std::hash<std::string>{}(name) % workers);
}

// Only tells the client where to go; the player's state here, including a place in the lobby, is
// unchanged. One of the worker's endpoints is picked at random.
void RoomService::Redirect(PeerId peer, const WorkerRef& at, const std::string& room, Op op) {
  const std::vector<Endpoint> endpoints = directory_.EndpointsOf(at);
  if (endpoints.empty()) return Fail(peer, op, wire::ROOM_NOT_FOUND, "the room's server has gone");
  std::uniform_int_distribution<size_t> pick(0, endpoints.size() - 1);
  const Endpoint& to = endpoints[pick(random_)];
  wire::ServerMessage out;
  out.mutable_redirect()->set_host(to.host);
  out.mutable_redirect()->set_port(to.port);
  out.mutable_redirect()->set_room(room);
  outbox_.Send(peer, out);
}

// A snapshot of what other workers need to judge a join without the room itself. Members and
// expected users together form the list that may find a hidden room.
RoomRecord RoomService::RecordOf(const Room& room) const {
  RoomRecord record;
  record.name = room.ListedName();
  record.at = self_;
  record.entry = room.Entry();
  record.visible = room.Visible();
  record.listedToExpected = room.ListedToExpected();
  record.inMatch = !room.Level().empty();
  for (const RoomMember& m : room.Members()) record.knows.push_back(m.userId);
  for (auto& id : room.ExpectedUsers()) record.knows.push_back(std::move(id));
  record.order = room.Order();
  return record;
}

// Call this after a change to members, visibility or match state, or the directory keeps the old
// picture. An empty room gives its name back instead, so it can be claimed again.
void RoomService::Publish(const Room& room) {
  if (room.Empty())
    directory_.ReleaseRoom(room.ListedName());
  else
    directory_.UpdateRoom(RecordOf(room));
}

// Does not check for itself: the caller must have made sure that the player is in no room and that
// the room can take them.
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
  // The newcomer was added above, so this list includes them as well.
  for (const auto& m : room.Members()) *j->add_players() = room.PlayerRecord(m);
  for (const auto& id : room.ExpectedUsers()) j->add_expected_users(id);
  j->set_level(room.Level());
  outbox_.Send(peer, joined);
  // Cached messages follow the join answer, so the client knows its room and players before it
  // replays what happened there.
  for (const CacheEntry& entry : room.Cached()) outbox_.Send(peer, entry.message);
  wire::ServerMessage entered;
  *entered.mutable_player_entered()->mutable_player() = room.PlayerRecord(member);
  outbox_.Send(room.PeersExcept(peer), entered, 0);
  directory_.SetRoomOf(player.userId, Session(peer), room.ListedName());
  Publish(room);
}

// Needs a player who is in a room. The inactive flag is only passed on to the others: the member
// is removed either way. The room may be destroyed before this returns.
void RoomService::Leave(PeerId peer, PlayerState& player, bool becameInactive, bool tellLeaver) {
  Room& room = *player.room;
  player.room = nullptr;
  const RoomMember* member = room.Member(peer);
  wire::ServerMessage left;
  left.mutable_player_left()->set_became_inactive(becameInactive);
  // The record is copied before Remove, after which the member pointer may no longer be used.
  if (member) *left.mutable_player_left()->mutable_player() = room.PlayerRecord(*member);
  const bool hostMoved = room.Remove(peer);
  const auto others = room.PeersExcept(peer);
  outbox_.Send(others, left, 0);
  // The departure is sent first, then the new host, whose actor is read after the removal.
  if (hostMoved) {
    wire::ServerMessage host;
    host.mutable_host_changed()->set_host_actor(room.HostActor());
    outbox_.Send(others, host, 0);
  }
  directory_.SetRoomOf(player.userId, Session(peer), "");
  Publish(room);
  if (tellLeaver) {
    wire::ServerMessage done;
    done.mutable_room_left();
    outbox_.Send(peer, done);
  }
  // Erasing destroys the room, so this comes after Publish and the last message built from it.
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
  // Server peer ids start at 1, so excluding 0 excludes nobody: the host gets the new state too,
  // as its confirmation.
  outbox_.Send(room.PeersExcept(0), out, 0);
  Publish(room);
}

bool RoomService::MayTryPassword(PeerId peer, const PlayerState& player) {
  const double now = Now();
  // The longer of the two waits counts, so neither a new connection nor a second one from the same
  // address gets round the other's wait.
  const double wait =
      std::max(peerGuesses_.Wait(PeerKey(peer), now), addressGuesses_.Wait(player.address, now));
  if (wait <= 0) return true;
  // Rounded up, so a remaining 0.2 s is shown as 1 s and not as 0.
  Fail(peer, wire::OperationFailed::JOIN, wire::PASSWORD_BACKOFF,
       fmt::format("too many wrong passwords: try again in {:.0f} s", std::ceil(wait)));
  return false;
}

// Counts the failure against both the connection and its address. The resulting wait is only
// logged here; the client hears of it if it tries again too soon.
void RoomService::WrongPassword(PeerId peer, const PlayerState& player, const Room& room) {
  const double now = Now();
  const double peerWait = peerGuesses_.Failed(PeerKey(peer), now);
  const double addressWait = addressGuesses_.Failed(player.address, now);
  const double wait = std::max(peerWait, addressWait);
  Log("server event=wrong-password peer={} address={} user={} room=\"{}\" peer_failures={} "
      "address_failures={} wait_s={:.0f}",
      peer, player.address, player.userId, room.ListedName(), peerGuesses_.Failures(PeerKey(peer)),
      addressGuesses_.Failures(player.address), wait);
  Fail(peer, wire::OperationFailed::JOIN, wire::WRONG_PASSWORD, "wrong password");
}

// Presence: offline, online, in a room or in a match, for anyone who asks. The
// server does not know who is whose friend, so it never names the room.
void RoomService::FindFriends(PeerId peer, const wire::FindFriends& request) {
  wire::ServerMessage out;
  auto* list = out.mutable_friend_list();
  const std::vector<std::string> ids = ToVector(request.user_ids());
  // States are matched to ids by position, so Find must return one for each id in the order asked.
  // A repeated id simply gets a repeated answer.
  const std::vector<wire::PresenceState> found = directory_.Find(ids);
  for (size_t i = 0; i < ids.size(); ++i) {
    auto* info = list->add_friends();
    info->set_user_id(ids[i]);
    // In a room or in a match counts as online too; the state tells them apart.
    info->set_online(found[i] != wire::PRESENCE_OFFLINE);
    info->set_state(found[i]);
  }
  outbox_.Send(peer, out);
}

void RoomService::Relay(PeerId peer, PlayerState& player, const wire::ClientMessage& message) {
  if (!player.room) {
    // Movement still in flight after a leave is expected and worth nothing.
    if (!message.has_movement()) Fail(peer, wire::OperationFailed::CALL, wire::NOT_IN_ROOM, "not in a room");
    return;
  }
  Room& room = *player.room;
  const bool wasInMatch = !room.Level().empty();
  // A player with a room set is a member of it, a rule Enter and Leave keep together; the member
  // is dereferenced here without a check.
  relay_.Handle(peer, room, *room.Member(peer), message);
  // Presence tells a room in a match from one still choosing.
  if (message.has_load_level() && wasInMatch != !room.Level().empty()) Publish(room);
}

}  // namespace ef::net
