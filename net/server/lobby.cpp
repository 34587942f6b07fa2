/*
 * Keeps each lobby member's view of the room list current. Changed gathers room records between
 * flushes, and Flush turns them into one shared message plus separate ones for members who hear of
 * restricted rooms. Tell makes that choice for both Flush and SendFull, and records in the member
 * what it was shown.
 */
#include "net/server/lobby.hpp"

#include <algorithm>

namespace ef::net {

void Lobby::Join(PeerId peer, const std::string& userId) { members_[peer] = Member{userId, {}}; }

bool Lobby::Tell(Member& member, const RoomRecord& room, wire::RoomEntry& entry) {
  entry = room.entry;
  if (!room.listedToExpected) return true;
  if (room.ListedTo(member.userId) && room.entry.player_count() > 0) {
    member.shownToFew.insert(room.name);
    return true;
  }
  // The erase is test and update in one: a member who was shown the room hears once that it went,
  // with player count 0, and one who never saw it hears nothing.
  if (member.shownToFew.erase(room.name) == 0) return false;
  entry.set_player_count(0);
  return true;
}

void Lobby::SendFull(PeerId peer, std::vector<RoomRecord> rooms, Outbox& outbox) {
  auto it = members_.find(peer);
  if (it == members_.end()) return;
  std::erase_if(rooms, [](const RoomRecord& r) { return r.entry.player_count() == 0; });
  std::sort(rooms.begin(), rooms.end(),
            [](const RoomRecord& a, const RoomRecord& b) { return a.order < b.order; });
  wire::ServerMessage list;
  list.mutable_room_list()->set_full(true);
  wire::RoomEntry entry;
  for (const RoomRecord& room : rooms)
    if (Tell(it->second, room, entry)) *list.mutable_room_list()->add_rooms() = entry;
  outbox.Send(peer, list);
}

void Lobby::Changed(const RoomRecord& room) {
  // The stored index stays right because pending_ only grows until Flush clears both together.
  auto [it, added] = pendingIndex_.emplace(room.name, pending_.size());
  if (added)
    pending_.push_back(room);
  else
    pending_[it->second] = room;
}

void Lobby::Flush(Outbox& outbox) {
  if (pending_.empty()) return;
  wire::ServerMessage everyone;
  for (const RoomRecord& room : pending_)
    if (!room.listedToExpected) *everyone.mutable_room_list()->add_rooms() = room.entry;
  const bool fewOnly =
      std::any_of(pending_.begin(), pending_.end(), [](const RoomRecord& r) { return r.listedToExpected; });
  std::vector<PeerId> plain;  // members who hear only what everyone hears
  for (auto& [peer, member] : members_) {
    if (!fewOnly) {
      plain.push_back(peer);
      continue;
    }
    wire::ServerMessage own;
    wire::RoomEntry entry;
    for (const RoomRecord& room : pending_)
      if (Tell(member, room, entry)) *own.mutable_room_list()->add_rooms() = entry;
    // Tell accepts every openly listed room, so equal counts mean equal lists: with two open rooms
    // and one restricted, a member at 2 shares the common message and one at 3 gets its own.
    if (own.room_list().rooms_size() == everyone.room_list().rooms_size())
      plain.push_back(peer);
    else
      outbox.Send(peer, own);
  }
  if (!plain.empty() && everyone.room_list().rooms_size() > 0) outbox.Send(plain, everyone, 0);
  pending_.clear();
  pendingIndex_.clear();
}

}  // namespace ef::net
