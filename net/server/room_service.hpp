#pragma once

#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include "net/proto/wire.pb.h"
#include "net/server/directory.hpp"
#include "net/server/lobby.hpp"
#include "net/server/node_shared.hpp"
#include "net/server/outbox.hpp"
#include "net/server/password_guard.hpp"
#include "net/server/room.hpp"
#include "net/server/room_relay.hpp"
#include "net/server/server_config.hpp"

namespace ef::net {

// The rules of the service on one network worker, apart from any transport:
// signing in with the device's key pair, the lobby, rooms and their hosts,
// presence; the traffic of networked objects inside a room goes to the relay.
// Every sender is the authenticated peer. The rooms of this worker live here;
// the lobby list, presence and identities are the node's shared ones, and a
// player who joins a room of another worker is redirected to it.
class RoomService {
 public:
  RoomService(const ServerConfig& config, NodeShared& shared, uint32_t worker, Outbox& outbox);

  // A peer accepted by the transport, from this IP address: it is sent its sign-in challenge.
  // `address` is the peer's IP as text: wrong room passwords count per peer and per address.
  void Connected(PeerId peer, std::string address);
  void Disconnected(PeerId peer);
  void Handle(PeerId peer, const wire::ClientMessage& message);
  // Lets go of players who signed in elsewhere and sends what the lobby has not
  // heard yet; the transport calls it once per turn.
  void Flush();
  // Who a peer is, for log lines ("" before authentication).
  std::string UserOf(PeerId peer) const;

  size_t PlayerCount() const { return players_.size(); }
  size_t RoomCount() const { return rooms_.size(); }

 private:
  struct PlayerState {
    std::string userId;
    std::string nickname;
    std::string address;
    std::string nonce;  // of the sign-in challenge, until the peer answers it
    bool authenticated = false;
    Room* room = nullptr;
  };
  using Op = wire::OperationFailed::Operation;

  void Authenticate(PeerId peer, PlayerState& player, const wire::Authenticate& auth);
  // Looks up the signed-in key, recording a new id within its address's budget; false when dropped.
  bool RecordKey(PeerId peer, const PlayerState& player, const wire::Authenticate& auth);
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
  // Whether the player may try the room's password now; answers the peer when not.
  bool MayTryPassword(PeerId peer, const PlayerState& player);
  void WrongPassword(PeerId peer, const PlayerState& player, const Room& room);
  void Relay(PeerId peer, PlayerState& player, const wire::ClientMessage& message);
  // The worker of this node where a new room of this name lives.
  uint32_t Placement(const std::string& name) const;
  // Sends the peer to the worker of the room, where it asks again.
  void Redirect(PeerId peer, const WorkerRef& at, const std::string& room, Op op);
  RoomRecord RecordOf(const Room& room) const;
  // Tells the directory, and so every lobby, how the room is now.
  void Publish(const Room& room);
  SessionRef Session(PeerId peer) const { return SessionRef{self_, peer}; }
  void Fail(PeerId peer, Op op, wire::ErrorCode code, const std::string& message);
  void Drop(PeerId peer, wire::ErrorCode code, const std::string& reason);

  const ServerConfig& config_;
  NodeShared& shared_;
  Directory& directory_;
  IdentityStore& identities_;
  WorkerRef self_;
  Outbox& outbox_;
  RoomRelay relay_;
  Lobby lobby_;
  std::unordered_map<PeerId, PlayerState> players_;
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::mt19937 random_{std::random_device{}()};
  // A shared address (a household, a school) gets more free tries than one peer.
  PasswordGuard peerGuesses_{{.freeTries = 3}};
  PasswordGuard addressGuesses_{{.freeTries = 10}};
};

}  // namespace ef::net
