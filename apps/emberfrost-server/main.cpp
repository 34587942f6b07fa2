// The standalone multiplayer service: one region's room server.
#include <fmt/format.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/core/log.hpp"
#include "net/proto/protocol_version.hpp"
#include "net/server/server_config.hpp"
#include "net/server/server_node.hpp"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t metricsRequested = 0;

void OnStop(int) { stopRequested = 1; }
void OnMetrics(int) { metricsRequested = 1; }

void InstallSignals() {
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  struct sigaction metrics {};
  metrics.sa_handler = OnMetrics;
  sigaction(SIGUSR1, &metrics, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Ember & Frost room server: the lobby, rooms, presence and relay of one region.\n"
      "One network worker per core, each with its own ports; a room lives on one worker and\n"
      "clients are redirected to it. Several nodes of a region share one lobby through --redis.\n"
      "Settings come from the defaults, then --config, then the options given here.\n"
      "SIGTERM or SIGINT: tell every client and shut down. SIGUSR1: log a metrics line per worker\n"
      "(players, rooms, connections, messages in/out per second)."};
  app.set_version_flag(
      "--version", fmt::format("emberfrost-server {} (protocol {})", EF_VERSION, ef::wire::kProtocolVersion));
  ef::net::ServerConfig config;
  config.workers = 0;  // a standalone server takes every core unless told otherwise
  ef::net::ServerConfig cli;
  std::string configFile, host = "0.0.0.0", dataDir;
  std::vector<uint16_t> ports;
  app.add_option(
         "--config", configFile,
         "JSON config file (keys: region, dataDir, listen[{host,port}], workers, redis, node, publicHost, "
         "directoryExpirySeconds, peerTimeoutMs, peersPerHost, metricsIntervalSeconds, limits{...}: every "
         "bound by name, e.g. "
         "signInTimeoutMs, handshakesPerAddress, handshakeTimeoutMs, connectionsPerMinute, "
         "addressCallsPerSecond, maxQueuedBytesPerPeer; chat-like calls: chatMaxBytes (default 560 bytes "
         "of text per call), chatBurst (5) and chatPerSecond (1.0) per player)")
      ->check(CLI::ExistingFile);
  auto* portOpt =
      app.add_option("--port", ports,
                     "UDP port to listen on; give several (--port 7777 --port 7778) to serve more than "
                     "4095 players on one worker. Port i belongs to worker i % workers; workers left "
                     "without one take the ports after the last (default 7777)");
  auto* workersOpt = app.add_option(
      "--workers", cli.workers, "network workers, one thread and its own ports each (default: the cores)");
  auto* redisOpt = app.add_option("--redis", cli.redis,
                                  "HOST:PORT of the region's Redis: nodes that share it serve one lobby "
                                  "(default: the directory stays in this process)");
  auto* nodeOpt = app.add_option("--node", cli.node, "this node's name in the directory (default: host-pid)");
  auto* publicOpt = app.add_option("--public-host", cli.publicHost,
                                   "the address redirects send clients to (default: the listen address, "
                                   "127.0.0.1 for 0.0.0.0)");
  auto* expiryOpt = app.add_option("--directory-expiry", cli.directoryExpirySeconds,
                                   "seconds after which a dead node's rooms and players leave the directory "
                                   "(default 10)");
  auto* hostOpt = app.add_option("--host", host, "address to listen on (default 0.0.0.0)");
  auto* regionOpt =
      app.add_option("--region", cli.region, "region code this server announces (default local)");
  auto* dataOpt = app.add_option("--data-dir", dataDir,
                                 "folder of the identity database (default ./emberfrost-server-data)");
  auto* timeoutOpt = app.add_option("--peer-timeout-ms", cli.peerTimeoutMs,
                                    "drop a silent client after this long (default 10000)");
  auto* metricsOpt = app.add_option("--metrics-interval", cli.metricsIntervalSeconds,
                                    "log a metrics line every N seconds; 0: only on SIGUSR1 (default 0)");
  auto* perAddressOpt = app.add_option("--max-connections-per-address", cli.limits.connectionsPerAddress,
                                       "connections allowed from one IP address (default 16)");
  auto* newIdsOpt =
      app.add_option("--new-identities-per-address", cli.limits.newIdentitiesPerAddressPerHour,
                     "user ids never seen before that one IP address may bring in an hour (default 32)");
  auto* sizeOpt = app.add_option("--max-message-bytes", cli.limits.maxMessageBytes,
                                 "largest message a client may send (default 4096)");
  auto* callsOpt =
      app.add_option("--calls-per-second", cli.limits.callsPerSecond,
                     "room operations and calls per client per second, burst twice that (default 60)");
  auto* moveOpt = app.add_option("--movement-per-second", cli.limits.movementPerSecond,
                                 "movement samples per client per second, burst twice that (default 90)");
  auto* roomOpt =
      app.add_option("--max-players-per-room", cli.limits.maxPlayersPerRoom, "largest room (default 16)");
  CLI11_PARSE(app, argc, argv);

  if (!configFile.empty()) {
    if (auto error = ef::net::LoadServerConfigFile(configFile, config); !error.empty()) {
      ef::LogError("{}", error);
      return 2;
    }
  }
  if (*portOpt || *hostOpt) {
    if (ports.empty()) ports.push_back(config.listen.empty() ? 7777 : config.listen.front().port);
    config.listen.clear();
    for (uint16_t port : ports) config.listen.push_back({host, port});
  }
  if (*regionOpt) config.region = cli.region;
  if (*dataOpt) config.dataDir = dataDir;
  if (*timeoutOpt) config.peerTimeoutMs = cli.peerTimeoutMs;
  if (*metricsOpt) config.metricsIntervalSeconds = cli.metricsIntervalSeconds;
  if (*perAddressOpt) config.limits.connectionsPerAddress = cli.limits.connectionsPerAddress;
  if (*newIdsOpt) config.limits.newIdentitiesPerAddressPerHour = cli.limits.newIdentitiesPerAddressPerHour;
  if (*sizeOpt) config.limits.maxMessageBytes = cli.limits.maxMessageBytes;
  if (*callsOpt) {
    config.limits.callsPerSecond = cli.limits.callsPerSecond;
    config.limits.callBurst = 2 * cli.limits.callsPerSecond;
  }
  if (*moveOpt) {
    config.limits.movementPerSecond = cli.limits.movementPerSecond;
    config.limits.movementBurst = 2 * cli.limits.movementPerSecond;
  }
  if (*roomOpt) config.limits.maxPlayersPerRoom = cli.limits.maxPlayersPerRoom;
  if (*workersOpt) config.workers = cli.workers;
  if (*redisOpt) config.redis = cli.redis;
  if (*nodeOpt) config.node = cli.node;
  if (*publicOpt) config.publicHost = cli.publicHost;
  if (*expiryOpt) config.directoryExpirySeconds = cli.directoryExpirySeconds;

  const bool wildcard = std::any_of(config.listen.begin(), config.listen.end(),
                                    [](const auto& l) { return l.host == "0.0.0.0" || l.host == "::"; });
  if (!config.redis.empty() && config.publicHost.empty() && wildcard)
    ef::LogError(
        "server: with --redis and a listen address of 0.0.0.0, other nodes redirect players to "
        "this node's port on their own address; give each node its --public-host");
  InstallSignals();
  ef::net::ServerNode server(config);
  if (auto error = server.Start(); !error.empty()) {
    ef::LogError("server: {}", error);
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  auto nextMetrics = Clock::now();
  const auto interval = std::chrono::duration<double>(config.metricsIntervalSeconds);
  while (!stopRequested) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool due = config.metricsIntervalSeconds > 0 && Clock::now() >= nextMetrics;
    if (metricsRequested || due) {
      metricsRequested = 0;
      server.RequestMetrics();
      if (due) nextMetrics = Clock::now() + std::chrono::duration_cast<Clock::duration>(interval);
    }
  }
  server.Stop();
  ef::Log("server event=stopped");
  return 0;
}
