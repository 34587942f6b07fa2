#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/proto/wire.pb.h"
#include "net/server/room.hpp"

namespace ef::net {

// One network worker of one server node of the region.
struct WorkerRef {
  std::string node;
  uint32_t worker = 0;
  bool operator==(const WorkerRef&) const = default;
};

// Where clients reach a worker: what a redirect names.
struct Endpoint {
  std::string host;
  uint16_t port = 0;
};

// A signed-in connection somewhere in the region.
struct SessionRef {
  WorkerRef at;
  PeerId peer = 0;
};

// A room as the region knows it: where it is served, what the lobby shows and
// who may learn its name while it is hidden, or at all when it is listed only
// to those who know it.
struct RoomRecord {
  std::string name;  // as the lobby lists it
  WorkerRef at;
  wire::RoomEntry entry;
  bool visible = true;
  bool listedToExpected = false;   // only its members and expected users see it in the lobby
  bool inMatch = false;            // its host has loaded a level
  std::vector<std::string> knows;  // members and expected users
  uint64_t order = 0;              // creation order across the region, for the lobby list
  bool Knows(const std::string& userId) const;
  // Whether the lobby may show this room to the user.
  bool ListedTo(const std::string& userId) const { return !listedToExpected || Knows(userId); }
};

// A user who signed in again elsewhere: its older connection on this worker goes.
struct Kick {
  PeerId peer = 0;
  std::string userId;
};

// The lobby's directory of a region: which rooms exist and on which worker,
// what the lobby lists, who is online and in which room. The workers of one
// process share one; the nodes of a region share one through Redis. Calls come
// from every worker's thread.
class Directory {
 public:
  virtual ~Directory() = default;

  virtual const std::string& Node() const = 0;
  // A worker of this node and the addresses clients reach it at.
  virtual void AddWorker(uint32_t worker, const std::vector<Endpoint>& endpoints) = 0;
  virtual uint32_t LocalWorkers() const = 0;
  // Empty when the worker's node has gone.
  virtual std::vector<Endpoint> EndpointsOf(const WorkerRef& worker) = 0;

  // Takes the room's name for its worker; false when the name is taken.
  virtual bool ClaimRoom(const RoomRecord& room) = 0;
  virtual void UpdateRoom(const RoomRecord& room) = 0;
  virtual void ReleaseRoom(const std::string& name) = 0;
  virtual std::optional<RoomRecord> FindRoom(const std::string& name) = 0;
  // Every room of the region, for the full lobby list and random joins.
  virtual std::vector<RoomRecord> Rooms() = 0;
  // The changes of the lobby list the worker has not sent yet; a room that went
  // has player count 0 in its entry.
  virtual std::vector<RoomRecord> TakeLobbyChanges(uint32_t worker) = 0;
  // An order for a new room, increasing across the region.
  virtual uint64_t NextOrder() = 0;

  // Records where the user is signed in; the session it replaces, if any,
  // has been told to go.
  virtual std::optional<SessionRef> SignIn(const std::string& userId, const SessionRef& session) = 0;
  // Forgets the user's session unless a newer one replaced it.
  virtual void SignOut(const std::string& userId, const SessionRef& session) = 0;
  virtual void SetRoomOf(const std::string& userId, const SessionRef& session, const std::string& room) = 0;
  // One state per id, in order. It never names a room, so it is the same whoever asks.
  virtual std::vector<wire::PresenceState> Find(const std::vector<std::string>& userIds) = 0;
  virtual std::vector<Kick> TakeKicks(uint32_t worker) = 0;
};

}  // namespace ef::net
