/*
 * Holds the directory in memory, with one mutex over rooms, users and the per-worker queues. A
 * room change is stored and copied to every worker's queue, and a repeated sign-in queues a kick
 * for the worker that held the older session; each worker later collects its own queue with
 * TakeLobbyChanges and TakeKicks. Fanout and PushKick take no lock themselves and rely on their
 * caller holding it, while PutRoom, DropRoom, LocalUser and PresenceIn lock for themselves.
 */
#include "net/server/local_directory.hpp"

#include <algorithm>
#include <chrono>
#include <set>

namespace ef::net {

bool RoomRecord::Knows(const std::string& userId) const {
  return std::find(knows.begin(), knows.end(), userId) != knows.end();
}

void LocalDirectory::AddWorker(uint32_t worker, const std::vector<Endpoint>& endpoints) {
  std::lock_guard lock(mutex_);
  // The three vectors grow together, so a worker number valid in one is valid in all. Adding
  // worker 2 first makes three slots, with 0 and 1 left without endpoints until they are added.
  if (workers_.size() <= worker) {
    workers_.resize(worker + 1);
    lobbyChanges_.resize(worker + 1);
    kicks_.resize(worker + 1);
  }
  workers_[worker] = endpoints;
}

uint32_t LocalDirectory::LocalWorkers() const {
  std::lock_guard lock(mutex_);
  return static_cast<uint32_t>(workers_.size());
}

std::vector<Endpoint> LocalDirectory::EndpointsOf(const WorkerRef& worker) {
  std::lock_guard lock(mutex_);
  if (worker.node != node_ || worker.worker >= workers_.size()) return {};
  return workers_[worker.worker];
}

bool LocalDirectory::ClaimRoom(const RoomRecord& room) {
  {
    std::lock_guard lock(mutex_);
    if (rooms_.count(room.name)) return false;
  }
  PutRoom(room);
  return true;
}

std::optional<RoomRecord> LocalDirectory::FindRoom(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(name);
  if (it == rooms_.end()) return std::nullopt;
  return it->second;
}

std::vector<RoomRecord> LocalDirectory::Rooms() {
  std::lock_guard lock(mutex_);
  std::vector<RoomRecord> rooms;
  rooms.reserve(rooms_.size());
  for (const auto& [name, room] : rooms_) rooms.push_back(room);
  return rooms;
}

void LocalDirectory::Fanout(const RoomRecord& room) {
  // Every worker gets its own copy, the one that made the change included, and it stays queued
  // until that worker takes it.
  for (auto& pending : lobbyChanges_) pending.push_back(room);
}

void LocalDirectory::PutRoom(const RoomRecord& room) {
  std::lock_guard lock(mutex_);
  rooms_[room.name] = room;
  Fanout(room);
}

void LocalDirectory::DropRoom(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(name);
  if (it == rooms_.end()) return;
  // Told to the same lobby peers that saw it.
  RoomRecord gone = std::move(it->second);
  // Player count 0 marks the room as gone. The rest of the record is kept because a lobby still
  // needs its name and its listing rules to decide whom to tell.
  gone.entry.set_player_count(0);
  rooms_.erase(it);
  Fanout(gone);
}

std::vector<std::string> LocalDirectory::RemoteNodes() {
  std::lock_guard lock(mutex_);
  std::set<std::string> nodes;
  for (const auto& [name, room] : rooms_)
    if (room.at.node != node_) nodes.insert(room.at.node);
  return {nodes.begin(), nodes.end()};
}

void LocalDirectory::DropNode(const std::string& node) {
  // The names are collected first because DropRoom takes the lock itself and erases from rooms_,
  // which must not happen while it is being iterated.
  std::vector<std::string> names;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [name, room] : rooms_)
      if (room.at.node == node) names.push_back(name);
  }
  for (const auto& name : names) DropRoom(name);
}

std::vector<std::string> LocalDirectory::LocalRoomNames() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, room] : rooms_)
    if (room.at.node == node_) names.push_back(name);
  return names;
}

std::vector<std::string> LocalDirectory::LocalUserIds() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  ids.reserve(users_.size());
  for (const auto& [id, user] : users_) ids.push_back(id);
  return ids;
}

std::vector<RoomRecord> LocalDirectory::TakeLobbyChanges(uint32_t worker) {
  std::lock_guard lock(mutex_);
  if (worker >= lobbyChanges_.size()) return {};
  // Leaves an empty list behind, so each change is handed to a worker once.
  return std::exchange(lobbyChanges_[worker], {});
}

uint64_t LocalDirectory::NextOrder() {
  const uint64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  std::lock_guard lock(mutex_);
  // Follows the clock in microseconds but never repeats or goes back: after 1000, a clock still at
  // 1000 gives 1001, and one set back to 900 then gives 1002.
  lastOrder_ = std::max(lastOrder_ + 1, now);
  return lastOrder_;
}

void LocalDirectory::PushKick(const SessionRef& session, const std::string& userId) {
  // Only a session on this node has a queue here; for one on another node nothing is queued, and
  // SignIn's return value is what tells the caller of it.
  if (session.at.node != node_ || session.at.worker >= kicks_.size()) return;
  kicks_[session.at.worker].push_back(Kick{session.peer, userId});
}

std::optional<SessionRef> LocalDirectory::SignIn(const std::string& userId, const SessionRef& session) {
  std::lock_guard lock(mutex_);
  auto [it, added] = users_.try_emplace(userId, UserEntry{session, ""});
  if (added) return std::nullopt;
  // The new session starts with no room, since the room recorded before belonged to the session
  // being replaced.
  const SessionRef earlier = std::exchange(it->second, UserEntry{session, ""}).session;
  PushKick(earlier, userId);
  return earlier;
}

void LocalDirectory::SignOut(const std::string& userId, const SessionRef& session) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  // Worker and peer must both match. If peer 7 on worker 0 was replaced by peer 3 on worker 1, the
  // late sign-out of the first finds another session and leaves the newer entry alone.
  if (it != users_.end() && it->second.session.at == session.at && it->second.session.peer == session.peer)
    users_.erase(it);
}

void LocalDirectory::SetRoomOf(const std::string& userId, const SessionRef& session,
                               const std::string& room) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  // A replaced session can no longer change the room shown for the user.
  if (it != users_.end() && it->second.session.peer == session.peer && it->second.session.at == session.at)
    it->second.room = room;
}

std::optional<LocalDirectory::UserEntry> LocalDirectory::LocalUser(const std::string& userId) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  if (it == users_.end()) return std::nullopt;
  return it->second;
}

wire::PresenceState LocalDirectory::PresenceIn(const std::string& room) {
  if (room.empty()) return wire::PRESENCE_ONLINE;
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(room);
  // A room missing from rooms_ still counts as being in a room; only a known room with a loaded
  // level gives in-match.
  return it != rooms_.end() && it->second.inMatch ? wire::PRESENCE_IN_MATCH : wire::PRESENCE_IN_ROOM;
}

std::vector<wire::PresenceState> LocalDirectory::Find(const std::vector<std::string>& userIds) {
  std::vector<wire::PresenceState> found;
  found.reserve(userIds.size());
  for (const auto& id : userIds) {
    // The user is copied out under the lock and the room looked up under a second one, so the
    // answers are not a single snapshot of all the ids.
    const std::optional<UserEntry> user = LocalUser(id);
    found.push_back(user ? PresenceIn(user->room) : wire::PRESENCE_OFFLINE);
  }
  return found;
}

std::vector<Kick> LocalDirectory::TakeKicks(uint32_t worker) {
  std::lock_guard lock(mutex_);
  if (worker >= kicks_.size()) return {};
  return std::exchange(kicks_[worker], {});
}

}  // namespace ef::net
