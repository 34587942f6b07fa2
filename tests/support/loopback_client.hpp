#pragma once

#include <cstdint>

#include "net/client/net_client.hpp"

namespace ef::test {

// A client of one test server on loopback: region "test", no embedded server of its
// own, and a connect timeout short enough for a test yet loose for a loaded machine.
inline net::ClientSettings LoopbackClientSettings(uint16_t port) {
  net::ClientSettings settings;
  settings.regions = {net::Region{"test", "127.0.0.1", port}};
  settings.embedLocalServer = false;
  settings.connectTimeoutMs = 3000;
  return settings;
}

}  // namespace ef::test
