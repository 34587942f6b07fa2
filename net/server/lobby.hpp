#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/server/directory.hpp"
#include "net/server/outbox.hpp"

namespace ef::net {

// The default lobby: who is in it, and the room changes its members have not
// been sent yet. Changes of one turn of the server go out together, the latest
// state of each room only. A room listed only to those it expects reaches just
// them; a member who saw it and no longer may is told it went.
class Lobby {
 public:
  void Join(PeerId peer, const std::string& userId);
  void Leave(PeerId peer) { members_.erase(peer); }
  bool Contains(PeerId peer) const { return members_.count(peer) != 0; }
  // The whole list for a member that just joined: the listed rooms it may see, oldest first.
  void SendFull(PeerId peer, std::vector<RoomRecord> rooms, Outbox& outbox);
  void Changed(const RoomRecord& room);
  void Flush(Outbox& outbox);

 private:
  struct Member {
    std::string userId;
    std::set<std::string> shownToFew;  // rooms listed only to those they expect, shown to this member
  };
  // Whether the member is to hear of this room, and the entry it hears.
  static bool Tell(Member& member, const RoomRecord& room, wire::RoomEntry& entry);

  std::unordered_map<PeerId, Member> members_;
  std::vector<RoomRecord> pending_;
  std::map<std::string, size_t> pendingIndex_;
};

}  // namespace ef::net
