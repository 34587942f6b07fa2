#pragma once

#include <enet/enet.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/server/address_guard.hpp"
#include "net/server/datagram_batch.hpp"
#include "net/server/node_shared.hpp"
#include "net/server/room_service.hpp"
#include "net/server/server_config.hpp"
#include "net/server/server_metrics.hpp"
#include "net/server/token_bucket.hpp"

namespace ef::net {

// One network worker of the room service on ENet: one host per listen
// address, all serviced by the thread that calls Poll, holding the rooms of
// this worker; the lobby, presence and identities are the node's. Checks
// every peer's bytes (decoder, rates, connections per address) before the rules
// see them, and closes a peer that breaks a bound with a logged reason. Datagrams
// are screened before ENet reads them, so that handshakes and oversized messages
// are bounded too.
class RoomServer : private Outbox {
 public:
  // One worker of a node whose workers share `shared`; config.listen holds this worker's addresses.
  RoomServer(ServerConfig config, NodeShared& shared, uint32_t worker);
  // A node of one worker, with a directory of its own (the embedded server, tests).
  explicit RoomServer(ServerConfig config);
  ~RoomServer() override;
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Opens the node's stores when they are its own, binds every listen address and
  // tells the directory where clients reach this worker; "" or what failed.
  std::string Start();
  // One turn: waits up to timeoutMs for traffic, handles all of it and sends the answers.
  void Poll(int timeoutMs);
  // Tells every client the server is going away and waits up to a second for them.
  void Shutdown();

  // The bound ports, in listen order (a configured port 0 shows the one picked).
  std::vector<uint16_t> Ports() const;
  std::string MetricsLine();
  size_t Connections() const { return sessions_.size(); }
  const ServerMetrics& Metrics() const { return metrics_; }

 private:
  struct Session {
    ENetPeer* peer = nullptr;
    std::string address;
    uint32_t ip = 0;
    TokenBucket calls;
    TokenBucket movement;
    double connectedAt = 0;
    bool closing = false;
    double closingAt = 0;
  };
  // When the sweep first saw a handshake in a peer slot.
  struct Handshake {
    uint32_t connectId = 0;
    double since = 0;
  };
  struct Oversized {
    PeerId id;
    size_t bytes;
  };

  void Send(const std::vector<PeerId>& peers, const wire::ServerMessage& message, uint8_t channel) override;
  void Close(PeerId peer, wire::ErrorCode code, const std::string& reason) override;
  void Dispatch(const ENetEvent& event);
  void OnConnect(ENetPeer* peer, uint32_t data);
  void OnReceive(ENetPeer* peer, ENetPacket* packet);
  void OnDisconnect(ENetPeer* peer);
  void Reject(PeerId id, wire::ErrorCode code, const std::string& reason);
  // Ends a connection at once, without waiting for the peer to read a goodbye.
  void Drop(PeerId id, wire::ErrorCode code, const std::string& reason);
  void Forget(PeerId id);
  double Now() const;

  // Called by ENet for every datagram read; 1 drops it unread. ENet passes no
  // context, so it reaches the server whose Poll runs on this thread.
  static int Intercept(ENetHost* host, ENetEvent* event);
  static thread_local RoomServer* screening_;
  // What one ENet service call reads at most.
  static constexpr size_t kDatagramsPerRead = 256;
  size_t datagramsRead_ = 0;
  bool Screen(ENetHost* host);
  void RefuseOversized();
  // The bounds that are checked by time, not by traffic.
  void Sweep(double now);
  void SweepHandshakes(double now);
  void SweepSessions(double now);

  ServerConfig config_;
  std::unique_ptr<NodeShared> ownShared_;
  NodeShared& shared_;
  uint32_t worker_;
  RoomService service_;
  ServerMetrics metrics_;
  std::vector<ENetHost*> hosts_;
  DatagramBatch batch_;  // the hosts' sockets
  std::unordered_map<PeerId, Session> sessions_;
  AddressGuard guard_;
  std::vector<std::vector<Handshake>> handshakes_;  // per host, per peer slot
  std::vector<Oversized> oversized_;
  double nextSweep_ = 0, nextReport_ = 0;
  PeerId nextPeer_ = 1;
  bool shutDown_ = false;
};

}  // namespace ef::net
