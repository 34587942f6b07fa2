/*
 * Runs a RoomServer on its own thread: Start binds and copies the ports before that thread exists,
 * then Stop sets the flag and joins, so Shutdown has finished before the server is destroyed.
 */
#include "net/server/embedded_server.hpp"

namespace ef::net {

std::string EmbeddedServer::Start(const ServerConfig& config) {
  Stop();
  server_ = std::make_unique<RoomServer>(config);
  if (auto error = server_->Start(); !error.empty()) {
    server_.reset();
    return error;
  }
  ports_ = server_->Ports();
  stop_ = false;
  thread_ = std::thread([this] {
    while (!stop_) server_->Poll(5);
    server_->Shutdown();
  });
  return "";
}

void EmbeddedServer::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  server_.reset();
  ports_.clear();
}

}  // namespace ef::net
