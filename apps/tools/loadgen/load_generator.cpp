#include "apps/tools/loadgen/load_generator.hpp"

#include <fmt/format.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "apps/tools/loadgen/attacks.hpp"
#include "apps/tools/loadgen/load_worker.hpp"
#include "apps/tools/loadgen/server_process.hpp"

namespace ef::tools {
namespace {

long RssKb(pid_t pid) {
  std::ifstream status(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A load of more players than one address may hold under the server's default
// bounds is let in by raising them; attacks run against the defaults.
std::string LoadLimits(int clients) {
  if (clients <= 16) return "{}";
  return fmt::format(
      R"({{"limits": {{"connectionsPerAddress": {0}, "handshakesPerAddress": {0}, "connectionBurst": {0},
          "addressCallsPerSecond": {1}, "addressCallBurst": {1}, "addressMovementPerSecond": {2},
          "addressMovementBurst": {2}, "newIdentitiesPerAddressPerHour": {0}}}}})",
      clients + 16, 120.0 * (clients + 16), 180.0 * (clients + 16));
}

double Percentile(std::vector<uint32_t>& values, double p) {
  if (values.empty()) return 0;
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * values.size()));
  std::nth_element(values.begin(), values.begin() + at, values.end());
  return values[at] / 1000.0;
}

}  // namespace

std::vector<std::string> LoadReport::Lines() const {
  std::vector<std::string> lines;
  if (!error.empty()) lines.push_back("loadgen: ERROR: " + error);
  lines.push_back(fmt::format("loadgen: clients={} in_rooms={} rooms_held={} all_in_rooms_after={:.1f} s",
                              clients, clientsInRooms, roomsHeld, joinSeconds));
  lines.push_back(fmt::format("loadgen: messages sent_per_s={:.0f} delivered_per_s={:.0f}", sentPerSecond,
                              deliveredPerSecond));
  lines.push_back(
      fmt::format("loadgen: movement round trip client->server->client p50={:.2f} ms p90={:.2f} ms "
                  "p99={:.2f} ms max={:.2f} ms; calls p99={:.2f} ms",
                  p50Ms, p90Ms, p99Ms, maxMs, callP99Ms));
  if (!attack.empty()) {
    std::string closings;
    for (const auto& [code, count] : attackTally.closings)
      closings += fmt::format(" {}={}", wire::ErrorCode_Name(static_cast<wire::ErrorCode>(code)), count);
    for (const auto& [code, count] : attackTally.disconnectData)
      closings +=
          fmt::format(" {}(disconnect)={}", wire::ErrorCode_Name(static_cast<wire::ErrorCode>(code)), count);
    lines.push_back(fmt::format(
        "loadgen: attack={} from 127.0.0.2 handshakes={} connected={} signed_in={} "
        "messages={} disconnects={} refusals:{}",
        attack, attackTally.handshakesStarted, attackTally.connected, attackTally.signedIn,
        attackTally.messagesSent, attackTally.disconnects, closings.empty() ? " none" : closings));
  }
  if (!serverMetrics.empty()) lines.push_back("loadgen: " + serverMetrics);
  if (serverRssAfterKb > 0)
    lines.push_back(fmt::format("loadgen: server rss_idle={} KB rss_loaded={} KB per_client={:.0f} bytes",
                                serverRssBeforeKb, serverRssAfterKb, serverBytesPerClient));
  return lines;
}

LoadReport RunLoad(const LoadConfig& config) {
  LoadReport report;
  report.clients = config.clients - config.clients % 2;
  report.attack = config.attack;
  if (AttackKind kind; !config.attack.empty() && !ParseAttackKind(config.attack, kind)) {
    report.error = "unknown attack \"" + config.attack + "\"";
    return report;
  }
  enet_initialize();
  ServerProcess server;
  uint16_t port = config.port;
  if (!config.serverBinary.empty()) {
    const auto limits = server.WriteConfig(LoadLimits(report.clients));
    // The server's per-player log lines go to its log file; its metrics line is shown at the end.
    if (auto error = server.Start(config.serverBinary, {"--host", "127.0.0.1", "--port", "0", "--region",
                                                        "load", "--config", limits.string()});
        !error.empty()) {
      report.error = error;
      return report;
    }
    port = server.WaitForPort(5);
    if (port == 0) {
      report.error = config.serverBinary + " did not start listening:\n" + server.Log();
      return report;
    }
    report.serverRssBeforeKb = RssKb(server.Pid());
  }
  // Whole rooms per worker: each worker's share is even.
  const int threads = std::max(1, std::min(config.threads, report.clients / 2));
  std::vector<std::unique_ptr<LoadWorker>> workers;
  int first = 0;
  for (int t = 0; t < threads; ++t) {
    const int rooms = report.clients / 2 / threads + (t < (report.clients / 2) % threads ? 1 : 0);
    workers.push_back(std::make_unique<LoadWorker>(
        LoadWorker::Settings{first, 2 * rooms, config.movementPerSecond, config.callsPerSecond,
                             config.connectsPerSecond / threads, config.host, port}));
    first += 2 * rooms;
  }
  std::atomic<bool> stop{false}, measuring{false};
  std::vector<std::thread> running;
  for (auto& w : workers) running.emplace_back([&, worker = w.get()] { worker->Run(stop, measuring); });
  auto inRooms = [&] {
    int n = 0;
    for (auto& w : workers) n += w->InRoom();
    return n;
  };
  using Clock = std::chrono::steady_clock;
  const auto joinStart = Clock::now();
  const auto joinDeadline = joinStart + std::chrono::duration<double>(config.joinTimeoutSeconds);
  while (inRooms() < report.clients && Clock::now() < joinDeadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  report.joinSeconds = std::chrono::duration<double>(Clock::now() - joinStart).count();
  if (inRooms() < report.clients)
    report.error = fmt::format("only {} of {} clients reached a room", inRooms(), report.clients);
  std::thread attacker;
  if (!config.attack.empty()) {
    AttackSettings settings;
    ParseAttackKind(config.attack, settings.kind);
    settings.port = port;
    settings.refloodSeconds = 1;
    attacker = std::thread([&report, &stop, settings] {
      const auto attack = MakeAttack(settings);
      while (!stop) {
        attack->Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      report.attackTally = attack->Tally();
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(config.warmupSeconds));
  if (server.Pid() > 0) ::kill(server.Pid(), SIGUSR1);  // the server's rates then cover the measured time
  measuring = true;
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(config.seconds));
  measuring = false;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  report.clientsInRooms = inRooms();
  if (server.Pid() > 0) {
    report.serverRssAfterKb = RssKb(server.Pid());
    report.serverMetrics = server.Metrics();
  }
  stop = true;
  for (auto& t : running) t.join();
  if (attacker.joinable()) attacker.join();

  std::vector<uint32_t> movement, calls;
  uint64_t sent = 0, delivered = 0;
  for (auto& w : workers) {
    movement.insert(movement.end(), w->MovementLatencyUs().begin(), w->MovementLatencyUs().end());
    calls.insert(calls.end(), w->CallLatencyUs().begin(), w->CallLatencyUs().end());
    sent += w->Sent();
    delivered += w->Delivered();
  }
  report.roomsHeld = report.clientsInRooms / 2;
  report.sentPerSecond = sent / seconds;
  report.deliveredPerSecond = delivered / seconds;
  report.p50Ms = Percentile(movement, 0.50);
  report.p90Ms = Percentile(movement, 0.90);
  report.p99Ms = Percentile(movement, 0.99);
  report.maxMs = movement.empty() ? 0 : *std::max_element(movement.begin(), movement.end()) / 1000.0;
  report.callP99Ms = Percentile(calls, 0.99);
  if (report.serverRssAfterKb > 0 && report.clients > 0)
    report.serverBytesPerClient =
        (report.serverRssAfterKb - report.serverRssBeforeKb) * 1024.0 / report.clients;
  return report;
}

}  // namespace ef::tools
