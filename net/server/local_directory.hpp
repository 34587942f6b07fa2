#pragma once

#include <mutex>
#include <unordered_map>

#include "net/server/directory.hpp"

namespace ef::net {

// The directory of one server process: its workers share it in memory, so one
// machine needs no set-up. The Redis directory keeps its copy of the region in one.
class LocalDirectory : public Directory {
 public:
  explicit LocalDirectory(std::string node) : node_(std::move(node)) {}

  const std::string& Node() const override { return node_; }
  void AddWorker(uint32_t worker, const std::vector<Endpoint>& endpoints) override;
  uint32_t LocalWorkers() const override;
  std::vector<Endpoint> EndpointsOf(const WorkerRef& worker) override;

  bool ClaimRoom(const RoomRecord& room) override;
  void UpdateRoom(const RoomRecord& room) override { PutRoom(room); }
  void ReleaseRoom(const std::string& name) override { DropRoom(name); }
  std::optional<RoomRecord> FindRoom(const std::string& name) override;
  std::vector<RoomRecord> Rooms() override;
  std::vector<RoomRecord> TakeLobbyChanges(uint32_t worker) override;
  uint64_t NextOrder() override;

  std::optional<SessionRef> SignIn(const std::string& userId, const SessionRef& session) override;
  void SignOut(const std::string& userId, const SessionRef& session) override;
  void SetRoomOf(const std::string& userId, const SessionRef& session, const std::string& room) override;
  std::vector<wire::PresenceState> Find(const std::vector<std::string>& userIds) override;
  std::vector<Kick> TakeKicks(uint32_t worker) override;

 protected:
  struct UserEntry {
    SessionRef session;
    std::string room;
  };
  // The copy of a room changed; every worker's lobby hears of it.
  void PutRoom(const RoomRecord& room);
  void DropRoom(const std::string& name);
  // Tells the session's worker on this node to let it go.
  void PushKick(const SessionRef& session, const std::string& userId);
  // The rooms of nodes other than this one, by node.
  std::vector<std::string> RemoteNodes();
  void DropNode(const std::string& node);
  std::vector<std::string> LocalRoomNames();
  std::vector<std::string> LocalUserIds();
  std::optional<UserEntry> LocalUser(const std::string& userId);
  // A signed-in user in `room` ("" for none), by what this node's copy of the room says.
  wire::PresenceState PresenceIn(const std::string& room);

  mutable std::mutex mutex_;

 private:
  void Fanout(const RoomRecord& room);

  std::string node_;
  std::unordered_map<std::string, RoomRecord> rooms_;
  std::unordered_map<std::string, UserEntry> users_;  // signed in on this node
  std::vector<std::vector<Endpoint>> workers_;
  std::vector<std::vector<RoomRecord>> lobbyChanges_;  // per worker, not sent yet
  std::vector<std::vector<Kick>> kicks_;               // per worker
  uint64_t lastOrder_ = 0;
};

}  // namespace ef::net
