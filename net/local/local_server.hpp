#pragma once

#include <filesystem>
#include <string>

#include "net/client/local_server_starter.hpp"
#include "net/server/embedded_server.hpp"

namespace ef::net {

// The room server a game process embeds for region "local", so two game windows
// on one machine meet without a separate server program.
class LocalServer : public LocalServerStarter {
 public:
  // Where the server keeps its identities; empty: "local-server" in the app data folder.
  explicit LocalServer(std::filesystem::path dataDir = {}) : dataDir_(std::move(dataDir)) {}

  std::string Start(const Region& local) override;
  bool Running() const override { return server_.Running(); }

 private:
  std::filesystem::path dataDir_;
  EmbeddedServer server_;
};

}  // namespace ef::net
