#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ef::net {

// Bounds a peer must stay within; breaking one closes that peer only.
struct ServerLimits {
  size_t maxMessageBytes = 4096;
  size_t maxNicknameBytes = 64;
  size_t maxRoomNameBytes = 256;  // invitation rooms carry two user ids
  size_t maxStringBytes = 512;    // a call's method name and string arguments
  size_t maxArguments = 16;       // of a call, and values of one stream message
  size_t maxDestroyedPerMessage = 256;
  size_t maxExpectedUsers = 16;
  size_t maxPresenceIds = 512;
  uint32_t maxPlayersPerRoom = 16;
  size_t maxCachedCallsPerRoom = 1024;  // buffered calls and instantiations
  double callsPerSecond = 60;           // room operations and calls
  double callBurst = 120;
  // Chat-like calls (call_rules.hpp): their string arguments together, and a
  // member's own budget of them, so that one player cannot flood the partner's screen.
  // The bytes hold the game's longest line, 120 characters of up to four bytes, and
  // the 16-character nickname the room chat sends with it.
  size_t chatMaxBytes = 560;
  double chatBurst = 5;
  double chatPerSecond = 1.0;
  double movementPerSecond = 90;
  double movementBurst = 180;
  uint32_t connectionsPerAddress = 16;
  // User ids the server has never seen, per IP address in any hour: making a key
  // pair costs nothing, so this keeps one address from filling the identity store.
  uint32_t newIdentitiesPerAddressPerHour = 32;
  // An address may have this many handshakes under way at once; one that has not
  // finished in handshakeTimeoutMs frees its slot, so half-open peers cannot fill the host.
  uint32_t handshakesPerAddress = 8;
  uint32_t handshakeTimeoutMs = 3000;
  // New connections from one address, so reconnecting is no way around the other bounds.
  double connectionsPerMinute = 60;
  double connectionBurst = 30;
  // Message budgets of one address over all its connections, kept across reconnects:
  // as much as connectionsPerAddress players each at their own limit.
  double addressCallsPerSecond = 960;
  double addressCallBurst = 1920;
  double addressMovementPerSecond = 1440;
  double addressMovementBurst = 2880;
  // Bytes waiting to be sent to one peer; a client that reads slower than the server
  // sends is dropped past this. A joiner's replay of a full room cache fits.
  size_t maxQueuedBytesPerPeer = 1 << 20;
  // A connection that has not signed in by then is closed.
  uint32_t signInTimeoutMs = 5000;
};

struct ListenAddress {
  std::string host = "0.0.0.0";
  uint16_t port = 0;  // 0: any free port (tests)
};

struct ServerConfig {
  // One ENet host holds at most 4095 peers: listening on several ports keeps one
  // service (one lobby, one set of rooms) for more players than that.
  std::vector<ListenAddress> listen{ListenAddress{"0.0.0.0", 7777}};
  uint32_t peersPerHost = 4095;
  std::string region = "local";
  std::filesystem::path dataDir = "emberfrost-server-data";
  uint32_t peerTimeoutMs = 10000;     // a silent peer is dropped after this long
  double metricsIntervalSeconds = 0;  // 0: metrics only on SIGUSR1
  // Network workers of the process, each on a core of its own with its own ports;
  // 0: one per core. Listen address i belongs to worker i % workers; workers left
  // without one listen on the ports after the last one given (any free port for 0).
  uint32_t workers = 1;
  // "host:port" of the region's Redis, shared by its nodes; "" keeps the directory in this process.
  std::string redis;
  std::string node;  // this node's name in the directory; "" makes one from the host name and pid
  std::string
      publicHost;  // the address redirects name; "": the listen host, or for 0.0.0.0 the one the client used
  double directoryExpirySeconds = 10;  // a dead node's rooms and players leave the directory after this
  ServerLimits limits;
};

// Reads a JSON config file over the values already in config; "" or what is wrong
// (file and field).
std::string LoadServerConfigFile(const std::filesystem::path& file, ServerConfig& config);

}  // namespace ef::net
