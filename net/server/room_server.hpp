#pragma once

#include <enet/enet.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/server/room_service.hpp"
#include "net/server/server_config.hpp"
#include "net/server/server_metrics.hpp"
#include "net/server/sqlite_identity_store.hpp"
#include "net/server/token_bucket.hpp"

namespace ef::net {

// The room service on ENet: one host per listen address, all serviced by the
// thread that calls Poll, all sharing one lobby and one set of rooms. Checks
// every peer's bytes (decoder, rates, connections per address) before the rules
// see them, and closes a peer that breaks a bound with a logged reason.
class RoomServer : private Outbox {
 public:
  explicit RoomServer(ServerConfig config);
  ~RoomServer() override;
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Opens the identity store and binds every listen address; "" or what failed.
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
    std::string ip;
    TokenBucket calls;
    TokenBucket movement;
    bool closing = false;
  };

  void Send(const std::vector<PeerId>& peers, const wire::ServerMessage& message, uint8_t channel) override;
  void Close(PeerId peer, wire::ErrorCode code, const std::string& reason) override;
  void Dispatch(const ENetEvent& event);
  void OnConnect(ENetPeer* peer, uint32_t data);
  void OnReceive(ENetPeer* peer, ENetPacket* packet);
  void OnDisconnect(ENetPeer* peer);
  void Reject(PeerId id, wire::ErrorCode code, const std::string& reason);
  double Now() const;

  ServerConfig config_;
  SqliteIdentityStore identities_;
  RoomService service_;
  ServerMetrics metrics_;
  std::vector<ENetHost*> hosts_;
  std::unordered_map<PeerId, Session> sessions_;
  std::unordered_map<std::string, uint32_t> perAddress_;
  PeerId nextPeer_ = 1;
  bool shutDown_ = false;
};

}  // namespace ef::net
