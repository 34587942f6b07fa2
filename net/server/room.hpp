#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/proto/wire.pb.h"

namespace ef::net {

using PeerId = uint64_t;

struct RoomMember {
  int actor = 0;
  PeerId peer = 0;
  std::string userId;
  std::string nickname;
};

// What the room keeps for players who join later: buffered calls and network
// instantiations, in the order sent, each with the actor that sent it and the
// view ids it is bound to (an instantiation: its whole range).
struct CacheEntry {
  int actor = 0;
  uint32_t firstView = 0;
  uint32_t viewCount = 1;
  wire::ServerMessage message;
};

// One room: members in join order, the host, the places kept for expected
// users, the level the host last loaded and the cache of that level.
class Room {
 public:
  Room(std::string listedName, std::string password, bool locked, const wire::RoomOptions& options,
       uint64_t order);

  const std::string& ListedName() const { return listedName_; }
  bool Locked() const { return locked_; }
  bool PasswordMatches(const std::string& typed) const;
  const wire::RoomOptions& Options() const { return options_; }
  void SetVisible(bool visible) { options_.set_visible(visible); }
  bool Visible() const { return options_.visible(); }
  bool Listed() const { return options_.visible() && !members_.empty(); }
  // Listed only to members and expected users: an invitation.
  bool ListedToExpected() const { return options_.listed_to_expected(); }
  // The user id of the member who created the room.
  const std::string& Creator() const { return creator_; }
  uint64_t Order() const { return order_; }

  const std::vector<RoomMember>& Members() const { return members_; }
  const RoomMember* Member(PeerId peer) const;
  // The peers of every member but `except`, in join order: who hears what one member does.
  std::vector<PeerId> PeersExcept(PeerId except) const;
  int HostActor() const { return hostActor_; }
  bool Empty() const { return members_.empty(); }

  // Whether userId may take a place now, bringing `bringing` more expected users.
  wire::ErrorCode CanJoin(const std::string& userId, const std::vector<std::string>& bringing) const;
  const RoomMember& Add(PeerId peer, const std::string& userId, const std::string& nickname,
                        const std::vector<std::string>& expected);
  // Removes the member, its cached entries and the places it kept: those for the
  // users it brought and its own. True when the host moved to the next member.
  bool Remove(PeerId peer);
  // A member, or a user a member expects: who may learn a hidden room's name and join it.
  bool Knows(const std::string& userId) const;

  // The entry the lobby shows; a hidden or empty room shows 0 players. A room
  // listed only to those it expects names its creator, so an invitee can tell
  // who really invites.
  wire::RoomEntry Entry() const;
  wire::Player PlayerRecord(const RoomMember& member) const;
  std::vector<std::string> ExpectedUsers() const;

  // Cached entries are replayed in order to each joiner; a leaver's go with it.
  bool Cache(CacheEntry entry, size_t limit);
  const std::vector<CacheEntry>& Cached() const { return cache_; }
  size_t CachedBy(int actor) const;
  // Drops the instantiation that starts at firstView and every call bound to its views.
  void ForgetObject(uint32_t firstView);
  // A level load by the host: the old level's entries end with it.
  void LoadLevel(const std::string& name);
  const std::string& Level() const { return level_; }

 private:
  // A place kept for a user, and the member who asked for it.
  struct Expected {
    std::string userId;
    int keptBy = 0;
  };

  size_t ReservedPlaces() const;
  bool Expects(const std::string& userId) const;

  std::string listedName_;
  std::string password_;
  bool locked_;
  wire::RoomOptions options_;
  uint64_t order_;
  std::vector<RoomMember> members_;
  std::vector<Expected> expected_;
  std::vector<CacheEntry> cache_;
  std::string level_;
  std::string creator_;
  int hostActor_ = 0;
  int nextActor_ = 1;
};

}  // namespace ef::net
