#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/tools/loadgen/attacks.hpp"

namespace ef::tools {

struct LoadConfig {
  int clients = 2000;             // in rooms of two
  double movementPerSecond = 30;  // per client, unreliable channel
  double callsPerSecond = 1;      // per client, reliable channel
  double warmupSeconds = 2;
  double seconds = 10;  // measured time
  int threads = 4;
  double connectsPerSecond = 1000;  // all threads together
  double joinTimeoutSeconds = 30;
  std::string host = "127.0.0.1";
  uint16_t port = 0;
  // When set, this server binary is started on a free loopback port for the run
  // and its memory is measured; otherwise host:port must already serve.
  std::string serverBinary;
  // An attack (see ParseAttackKind) run from 127.0.0.2 once the players are in their
  // rooms, until the end of the measured time; "" for none.
  std::string attack;
};

struct LoadReport {
  int clients = 0;
  int clientsInRooms = 0;
  int roomsHeld = 0;
  double joinSeconds = 0;
  double sentPerSecond = 0;                           // messages the clients sent, per second
  double deliveredPerSecond = 0;                      // messages the server relayed to them, per second
  double p50Ms = 0, p90Ms = 0, p99Ms = 0, maxMs = 0;  // movement, client → server → client
  double callP99Ms = 0;
  long serverRssBeforeKb = 0, serverRssAfterKb = 0;
  double serverBytesPerClient = 0;  // 0 when the server is not ours to measure
  std::string serverMetrics;        // the server's own metrics line
  std::string attack;
  AttackTally attackTally;
  std::string error;
  std::vector<std::string> Lines() const;
};

// Simulated players in rooms of two sending movement and calls at a fixed rate,
// measuring how long the server takes to hand each to the partner.
LoadReport RunLoad(const LoadConfig& config);

}  // namespace ef::tools
