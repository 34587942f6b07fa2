#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include "net/proto/wire.pb.h"
#include "net/server/identity_store.hpp"
#include "net/server/lobby.hpp"
#include "net/server/outbox.hpp"
#include "net/server/room.hpp"
#include "net/server/room_relay.hpp"
#include "net/server/server_config.hpp"

namespace ef::net {

// The rules of the service, apart from any transport: authentication and the
// identity binding, the lobby, rooms and their hosts, presence; the traffic of
// networked objects inside a room goes to the relay. Every sender is the authenticated peer.
class RoomService {
 public:
  RoomService(const ServerConfig& config, IdentityStore& identities, Outbox& outbox);

  void Connected(PeerId peer, std::string address);
  void Disconnected(PeerId peer);
  void Handle(PeerId peer, const wire::ClientMessage& message);
  // Sends what the lobby has not heard yet; the transport calls it once per turn.
  void Flush() { lobby_.Flush(outbox_); }
  // Who a peer is, for log lines ("" before authentication).
  std::string UserOf(PeerId peer) const;

  size_t PlayerCount() const { return players_.size(); }
  size_t RoomCount() const { return rooms_.size(); }

 private:
  struct PlayerState {
    std::string userId;
    std::string nickname;
    bool authenticated = false;
    Room* room = nullptr;
  };
  using Op = wire::OperationFailed::Operation;

  void Authenticate(PeerId peer, PlayerState& player, const wire::Authenticate& auth);
  void JoinLobby(PeerId peer, PlayerState& player);
  void Create(PeerId peer, PlayerState& player, const std::string& name, const wire::RoomOptions& options,
              const std::vector<std::string>& expected, Op op);
  void Join(PeerId peer, PlayerState& player, const std::string& name,
            const std::vector<std::string>& expected, bool orCreate, const wire::RoomOptions& options);
  void JoinRandom(PeerId peer, PlayerState& player);
  void Enter(PeerId peer, PlayerState& player, Room& room, const std::vector<std::string>& expected,
             bool created);
  // With the default player time-to-live of 0, becoming inactive is an ordinary leave.
  void Leave(PeerId peer, PlayerState& player, bool becameInactive, bool tellLeaver);
  void SetVisible(PeerId peer, PlayerState& player, bool visible);
  void FindFriends(PeerId peer, const wire::FindFriends& request);
  void Relay(PeerId peer, PlayerState& player, const wire::ClientMessage& message);
  void Fail(PeerId peer, Op op, wire::ErrorCode code, const std::string& message);
  void Drop(PeerId peer, wire::ErrorCode code, const std::string& reason);
  std::vector<PeerId> OthersIn(const Room& room, PeerId except) const;

  const ServerConfig& config_;
  IdentityStore& identities_;
  Outbox& outbox_;
  RoomRelay relay_;
  Lobby lobby_;
  std::unordered_map<PeerId, PlayerState> players_;
  std::unordered_map<std::string, PeerId> byUserId_;
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  uint64_t roomOrder_ = 0;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace ef::net
