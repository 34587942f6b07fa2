/*
 * Holds the state of one room and answers questions about it; it sends nothing itself. Callers ask
 * CanJoin before Add, because Add takes the member without checking for a free place. Members stay
 * in join order, and both the choice of host and the order of recipients follow from that. Actor
 * numbers tie members to the places they keep and the messages they cached, so Remove can clear
 * both.
 */
#include "net/server/room.hpp"

#include <openssl/crypto.h>

#include <algorithm>

namespace ef::net {

Room::Room(std::string listedName, std::string password, bool locked, const wire::RoomOptions& options,
           uint64_t order)
    : listedName_(std::move(listedName)),
      password_(std::move(password)),
      locked_(locked),
      options_(options),
      order_(order) {}

bool Room::PasswordMatches(const std::string& typed) const {
  // CRYPTO_memcmp reads both buffers for the same length, so the sizes must match first. Its time
  // does not depend on where the bytes differ.
  return typed.size() == password_.size() && CRYPTO_memcmp(typed.data(), password_.data(), typed.size()) == 0;
}

// The pointer leads into the member vector: adding or removing a member can invalidate it. Null
// when the peer is not in the room.
const RoomMember* Room::Member(PeerId peer) const {
  for (const auto& m : members_)
    if (m.peer == peer) return &m;
  return nullptr;
}

std::vector<PeerId> Room::PeersExcept(PeerId except) const {
  std::vector<PeerId> peers;
  for (const auto& m : members_)
    if (m.peer != except) peers.push_back(m.peer);
  return peers;
}

bool Room::Expects(const std::string& userId) const {
  return std::any_of(expected_.begin(), expected_.end(),
                     [&](const Expected& e) { return e.userId == userId; });
}

bool Room::Knows(const std::string& userId) const {
  return Expects(userId) || std::any_of(members_.begin(), members_.end(),
                                        [&](const RoomMember& m) { return m.userId == userId; });
}

std::vector<std::string> Room::ExpectedUsers() const {
  std::vector<std::string> ids;
  for (const Expected& e : expected_) ids.push_back(e.userId);
  return ids;
}

// An expected user who has joined stays on the list but counts as a member, so only the absent
// ones are counted here.
size_t Room::ReservedPlaces() const {
  size_t reserved = 0;
  for (const Expected& e : expected_)
    if (std::none_of(members_.begin(), members_.end(),
                     [&](const RoomMember& m) { return m.userId == e.userId; }))
      ++reserved;
  return reserved;
}

wire::ErrorCode Room::CanJoin(const std::string& userId, const std::vector<std::string>& bringing) const {
  if (!options_.open()) return wire::ROOM_CLOSED;
  // A joiner who is expected uses the place already kept. With two members and one place kept for
  // B, B needs 2 + 1 + 0 = 3 places, while a stranger bringing C needs 2 + 1 + 2 = 5.
  size_t reserved = ReservedPlaces() - (Expects(userId) ? 1 : 0);
  for (const auto& id : bringing)
    if (id != userId && !Expects(id)) ++reserved;
  const size_t needed = members_.size() + 1 + reserved;
  return needed <= options_.max_players() ? wire::ERROR_NONE : wire::ROOM_FULL;
}

// Every expected user needs a free place (CanJoin), so the list never holds
// more users than the room has places.
const RoomMember& Room::Add(PeerId peer, const std::string& userId, const std::string& nickname,
                            const std::vector<std::string>& expected) {
  // Set once by the first member and kept after that member leaves.
  if (members_.empty() && creator_.empty()) creator_ = userId;
  // Numbers only go up, so a later joiner never inherits the cache entries or kept places of
  // someone who left.
  members_.push_back(RoomMember{nextActor_++, peer, userId, nickname});
  // A user already expected keeps the first asker as keeper, so the place ends when that member
  // leaves, not the later one.
  for (const auto& id : expected)
    if (id != userId && !Expects(id)) expected_.push_back(Expected{id, members_.back().actor});
  if (members_.size() == 1) hostActor_ = members_.front().actor;
  return members_.back();
}

bool Room::Remove(PeerId peer) {
  auto it =
      std::find_if(members_.begin(), members_.end(), [&](const RoomMember& m) { return m.peer == peer; });
  if (it == members_.end()) return false;
  // Copied before the erase, which destroys the member these values are read from.
  const int actor = it->actor;
  const std::string userId = it->userId;
  members_.erase(it);
  std::erase_if(expected_, [&](const Expected& e) { return e.keptBy == actor || e.userId == userId; });
  std::erase_if(cache_, [&](const CacheEntry& entry) { return entry.actor == actor; });
  if (actor != hostActor_) return false;
  // The longest-standing member takes over: when actor 1 leaves actors 2 and 3 behind, 2 becomes
  // host. With nobody left the host is 0 and the result is false, as there is no one to tell.
  hostActor_ = members_.empty() ? 0 : members_.front().actor;
  return !members_.empty();
}

wire::RoomEntry Room::Entry() const {
  wire::RoomEntry entry;
  entry.set_name(listedName_);
  entry.set_player_count(Listed() ? static_cast<uint32_t>(members_.size()) : 0);
  entry.set_max_players(options_.max_players());
  entry.set_open(options_.open());
  entry.set_locked(locked_);
  if (ListedToExpected()) entry.set_creator_user_id(creator_);
  return entry;
}

wire::Player Room::PlayerRecord(const RoomMember& member) const {
  wire::Player player;
  player.set_actor(member.actor);
  player.set_nickname(member.nickname);
  if (options_.publish_user_ids()) player.set_user_id(member.userId);
  return player;
}

size_t Room::CachedBy(int actor) const {
  return static_cast<size_t>(
      std::count_if(cache_.begin(), cache_.end(), [&](const CacheEntry& e) { return e.actor == actor; }));
}

bool Room::Cache(CacheEntry entry, size_t limit) {
  if (cache_.size() >= limit) return false;
  cache_.push_back(std::move(entry));
  return true;
}

void Room::ForgetObject(uint32_t firstView) {
  // The range has to be read before the erase removes the instantiation that holds it. Without a
  // cached instantiation only the single view is dropped.
  uint32_t count = 1;
  for (const CacheEntry& e : cache_)
    if (e.message.has_instantiate() && e.firstView == firstView) count = e.viewCount;
  // An object at view 1005 with 3 views takes the entries whose first view is 1005, 1006 or 1007.
  std::erase_if(cache_, [&](const CacheEntry& e) {
    return e.firstView >= firstView && e.firstView < firstView + count;
  });
}

void Room::LoadLevel(const std::string& name) {
  level_ = name;
  cache_.clear();
}

}  // namespace ef::net
