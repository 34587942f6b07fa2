#pragma once

#include <vector>

#include "net/client/net_types.hpp"

namespace ef::net {

// What the client knows of the room it is in: the room, its members in join
// order, the local player and the host.
class RoomState {
 public:
  void Joined(const wire::RoomJoined& joined);
  void Clear() { *this = RoomState{}; }
  const Player& Add(const wire::Player& player);
  // Removes the member and returns its record (actor 0 when it was unknown).
  Player Remove(const wire::Player& player);
  void SetHost(int actor) { hostActor_ = actor; }
  void SetVisible(bool visible) { room_.isVisible = visible; }
  void SetLevel(const std::string& level) { level_ = level; }
  const std::string& Level() const { return level_; }

  const RoomInfo& Room() const { return room_; }
  const std::vector<Player>& Players() const { return players_; }
  const Player* Find(int actor) const;
  const Player* Local() const { return Find(localActor_); }
  const Player* Host() const { return Find(hostActor_); }
  bool IsHost() const { return localActor_ != 0 && localActor_ == hostActor_; }

 private:
  Player Convert(const wire::Player& player) const;

  RoomInfo room_;
  std::vector<Player> players_;
  int localActor_ = 0;
  int hostActor_ = 0;
  std::string level_;
};

}  // namespace ef::net
