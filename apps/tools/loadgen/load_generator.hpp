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
  // Client threads poll without sleeping (see LoadWorker::Settings::spin).
  bool spin = false;
  // Cores for the client threads (one each, in turn) and for the servers it starts; empty for any.
  std::vector<int> cpus, serverCpus;
  double connectsPerSecond = 1000;  // all threads together
  double joinTimeoutSeconds = 30;
  // Connections open over this many seconds (clients / ramp per second) when above 0.
  double rampSeconds = 0;
  std::string host = "127.0.0.1";
  // Servers already listening: clients are spread over these ports (nodes or workers).
  std::vector<uint16_t> ports;
  // The two players of each room on different ports: they meet only through the
  // shared directory and a redirect.
  bool split = false;
  // When set, this server binary is started on free loopback ports for the run
  // (`nodes` processes, each with serverArgs) and its CPU and memory are measured;
  // otherwise host and ports must already serve.
  std::string serverBinary;
  std::string serverArgs;  // split at spaces, e.g. "--workers 1 --port 0 --port 0"
  int nodes = 1;
  // An attack (see ParseAttackKind) run from 127.0.0.2 once the players are in their
  // rooms, until the end of the measured time; "" for none.
  std::string attack;
};

struct LoadReport {
  int clients = 0;
  int clientsInRooms = 0;
  int roomsHeld = 0;
  double joinSeconds = 0;
  double sentPerSecond = 0;       // messages the clients sent, per second
  double deliveredPerSecond = 0;  // messages the server relayed to them, per second
  double lostPercent = 0;         // of those sent, not delivered to the partner
  uint64_t redirects = 0;
  double p50Ms = 0, p90Ms = 0, p99Ms = 0, maxMs = 0;  // movement, client → server → client
  double callP99Ms = 0;
  long serverRssBeforeKb = 0, serverRssAfterKb = 0;
  double serverBytesPerClient = 0;  // 0 when the server is not ours to measure
  double serverCores = 0;           // CPU time of the server processes per second of measured time
  double serverCpuUsPerClient = 0;  // of CPU per client per second
  double loadgenCores = 0;          // CPU time of this process per second of measured time
  // Datagrams the kernel dropped in the measured time because a socket's buffer was
  // full: at the servers' sockets (server too slow) and at the clients' (loadgen too slow).
  uint64_t serverSocketDrops = 0, clientSocketDrops = 0;
  std::string serverMetrics;  // the server's own metrics line
  std::string attack;
  AttackTally attackTally;
  std::string error;
  std::vector<std::string> Lines() const;
};

// "0-3,8" as cores 0, 1, 2, 3 and 8; false when it is no such list.
bool ParseCpuList(const std::string& text, std::vector<int>& cpus);

// Simulated players in rooms of two sending movement and calls at a fixed rate,
// measuring how long the server takes to hand each to the partner.
LoadReport RunLoad(const LoadConfig& config);

}  // namespace ef::tools
