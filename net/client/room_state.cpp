/*
 * Copies the server's room messages into plain local records. Joined starts over from nothing,
 * then Add and Remove follow the members, taking the player count from the list after each change.
 * The pointers and references handed out point into that list, so they last only until the members
 * change.
 */
#include "net/client/room_state.hpp"

#include <algorithm>

namespace ef::net {

Player RoomState::Convert(const wire::Player& player) const {
  return Player{player.actor(), player.nickname(), player.user_id(), player.actor() == localActor_};
}

void RoomState::Joined(const wire::RoomJoined& joined) {
  Clear();
  // Must be set before the players are converted below: Convert compares each actor with it to
  // mark the local player.
  localActor_ = joined.local_actor();
  hostActor_ = joined.host_actor();
  room_.name = joined.room().name();
  room_.maxPlayers = static_cast<int>(joined.options().max_players());
  room_.isOpen = joined.options().open();
  room_.isVisible = joined.options().visible();
  room_.isLocked = joined.room().locked();
  room_.creatorUserId = joined.room().creator_user_id();
  level_ = joined.level();
  for (const auto& player : joined.players()) players_.push_back(Convert(player));
  room_.playerCount = static_cast<int>(players_.size());
}

const Player& RoomState::Add(const wire::Player& player) {
  players_.push_back(Convert(player));
  room_.playerCount = static_cast<int>(players_.size());
  return players_.back();
}

Player RoomState::Remove(const wire::Player& player) {
  Player removed = Convert(player);
  auto it = std::find_if(players_.begin(), players_.end(),
                         [&](const Player& p) { return p.actorNumber == player.actor(); });
  if (it != players_.end()) {
    // The stored record is preferred to the one converted from the message.
    removed = *it;
    players_.erase(it);
  }
  room_.playerCount = static_cast<int>(players_.size());
  return removed;
}

// Null when no member has the number, which Local and Host pass on to their callers.
const Player* RoomState::Find(int actor) const {
  for (const auto& p : players_)
    if (p.actorNumber == actor) return &p;
  return nullptr;
}

}  // namespace ef::net
