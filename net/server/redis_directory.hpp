#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "net/server/identity_store.hpp"
#include "net/server/local_directory.hpp"
#include "net/server/redis_link.hpp"

namespace ef::net {

// The directory of a region whose nodes share one Redis server. Rooms (with
// their node and worker), sessions and room presence are keys that expire;
// each node's heartbeat renews its own, so a node that dies leaves the
// directory within the expiry. Room changes and sign-ins elsewhere reach the
// other nodes by publish/subscribe. This node keeps a copy of every room for
// its lobby lists, fed by what the others publish.
class RedisDirectory : public LocalDirectory {
 public:
  RedisDirectory(std::string node, std::string region, double expirySeconds);
  ~RedisDirectory() override;

  // Connects, subscribes and loads the rooms of the other nodes; "" or why not.
  std::string Open(const std::string& address);

  void AddWorker(uint32_t worker, const std::vector<Endpoint>& endpoints) override;
  std::vector<Endpoint> EndpointsOf(const WorkerRef& worker) override;
  bool ClaimRoom(const RoomRecord& room) override;
  void UpdateRoom(const RoomRecord& room) override;
  void ReleaseRoom(const std::string& name) override;
  std::optional<RoomRecord> FindRoom(const std::string& name) override;
  std::optional<SessionRef> SignIn(const std::string& userId, const SessionRef& session) override;
  void SignOut(const std::string& userId, const SessionRef& session) override;
  void SetRoomOf(const std::string& userId, const SessionRef& session, const std::string& room) override;
  std::vector<wire::PresenceState> Find(const std::vector<std::string>& userIds) override;

  // Commands of other users of this connection (the identity store).
  RedisValue Command(const std::vector<std::string>& args);
  const std::string& Prefix() const { return prefix_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct KnownNode {
    std::vector<std::vector<Endpoint>> workers;
    Clock::time_point readAt;
  };

  std::string Key(const std::string& kind, const std::string& name) const;
  std::string Expiry() const;
  void Publish(const RoomRecord& room, bool gone);
  void WriteNode();
  // Renews this node's keys and drops the rooms of nodes whose key expired.
  void Heartbeat();
  void Pump();
  void OnPushed(const RedisValue& message);
  std::string Subscribe();

  std::string region_, prefix_;
  double expirySeconds_;
  std::mutex linkMutex_;
  RedisLink link_;        // commands, from every worker
  RedisLink subscriber_;  // the pump's subscription
  std::mutex nodesMutex_;
  std::map<std::string, KnownNode> nodes_;
  std::atomic<bool> stop_{false};
  std::thread pump_;
};

// The user ids' public keys in the region's Redis, kept without expiry: an id
// belongs to its key on every node.
class RedisIdentityStore : public IdentityStore {
 public:
  explicit RedisIdentityStore(RedisDirectory& redis) : redis_(redis) {}
  KeyLookup Lookup(const std::string& userId, const std::string& publicKey) override;
  bool Record(const std::string& userId, const std::string& publicKey) override;

 private:
  RedisDirectory& redis_;
};

}  // namespace ef::net
