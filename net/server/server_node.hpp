#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/server/node_shared.hpp"
#include "net/server/room_server.hpp"

namespace ef::net {

// One server process of a region: a network worker per core, each a RoomServer
// with its own ENet hosts and ports on a thread of its own, all sharing the
// node's directory, identities and per-address connection counts.
class ServerNode {
 public:
  explicit ServerNode(ServerConfig config);
  ~ServerNode();
  ServerNode(const ServerNode&) = delete;
  ServerNode& operator=(const ServerNode&) = delete;

  // Opens the shared stores, binds every worker's ports and starts the workers; "" or what failed.
  std::string Start();
  // Each worker logs its metrics line at its next turn.
  void RequestMetrics();
  // Every worker tells its clients and stops.
  void Stop();
  // Every worker's bound ports, worker by worker.
  const std::vector<uint16_t>& Ports() const { return ports_; }

  // The listen addresses of worker `worker` of `workers`.
  static std::vector<ListenAddress> ListenOf(const std::vector<ListenAddress>& listen, uint32_t worker,
                                             uint32_t workers);

 private:
  struct Worker {
    std::unique_ptr<RoomServer> server;
    std::thread thread;
    std::atomic<bool> metricsWanted{false};
  };

  ServerConfig config_;
  NodeShared shared_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::vector<uint16_t> ports_;
  std::atomic<bool> stop_{false};
};

}  // namespace ef::net
