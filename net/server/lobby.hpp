#pragma once

#include <map>
#include <unordered_set>
#include <vector>

#include "net/server/outbox.hpp"

namespace ef::net {

// The default lobby: who is in it, and the room changes its members have not
// been sent yet. Changes of one turn of the server go out together, the latest
// state of each room only.
class Lobby {
 public:
  void Join(PeerId peer) { members_.insert(peer); }
  void Leave(PeerId peer) { members_.erase(peer); }
  bool Contains(PeerId peer) const { return members_.count(peer) != 0; }
  void Changed(const wire::RoomEntry& entry);
  void Flush(Outbox& outbox);

 private:
  std::unordered_set<PeerId> members_;
  std::vector<wire::RoomEntry> pending_;
  std::map<std::string, size_t> pendingIndex_;
};

}  // namespace ef::net
