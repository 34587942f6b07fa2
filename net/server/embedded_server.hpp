#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "net/server/room_server.hpp"

namespace ef::net {

// A room server on a thread of its own inside another program (the game for
// region "local", tests, the load generator). The thread owns the server's
// state; nothing else touches it until Stop has joined the thread.
class EmbeddedServer {
 public:
  EmbeddedServer() = default;
  ~EmbeddedServer() { Stop(); }
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // Binds and starts serving; "" or why it could not (the port in use, say).
  std::string Start(const ServerConfig& config);
  // Tells the clients, stops the thread and frees the ports.
  void Stop();
  bool Running() const { return thread_.joinable(); }
  // The bound ports, known once Start has returned "".
  const std::vector<uint16_t>& Ports() const { return ports_; }

 private:
  std::unique_ptr<RoomServer> server_;
  std::vector<uint16_t> ports_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace ef::net
