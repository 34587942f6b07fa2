/*
 * Fills a server configuration from the region's host and port and passes on whatever the embedded
 * server's Start returns.
 */
#include "net/local/local_server.hpp"

#include "engine/storage/app_data.hpp"

namespace ef::net {

std::string LocalServer::Start(const Region& local) {
  ServerConfig config;
  config.listen = {ListenAddress{local.host, local.port}};
  config.region = kLocalRegion;
  config.dataDir = dataDir_.empty() ? AppDataDir() / "local-server" : dataDir_;
  return server_.Start(config);
}

}  // namespace ef::net
