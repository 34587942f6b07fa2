#include "apps/tools/loadgen/load_generator.hpp"

#include <fmt/format.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "apps/tools/loadgen/attacks.hpp"
#include "apps/tools/loadgen/load_worker.hpp"
#include "apps/tools/loadgen/server_process.hpp"

namespace ef::tools {
namespace {

// User and system time of a process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream stat(fmt::format("/proc/{}/stat", pid));
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Thousands of players on one host need more open files than a shell's default allows.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

long RssKb(pid_t pid) {
  std::ifstream status(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A load of more players than one address may hold under the server's default
// bounds is let in by raising them; attacks run against the defaults. Each
// player may connect a few times: once, and again for each redirect.
std::string LoadLimits(int clients) {
  if (clients <= 16) return "{}";
  return fmt::format(
      R"({{"limits": {{"connectionsPerAddress": {0}, "handshakesPerAddress": {0}, "connectionBurst": {3},
          "connectionsPerMinute": {4}, "addressCallsPerSecond": {1}, "addressCallBurst": {1},
          "addressMovementPerSecond": {2}, "addressMovementBurst": {2}, "newIdentitiesPerAddressPerHour": {0}}}}})",
      clients + 16, 120.0 * (clients + 16), 180.0 * (clients + 16), 4 * (clients + 16),
      240.0 * (clients + 16));
}

double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The kernel's count of datagrams dropped at each local UDP port of this machine
// (the last column of /proc/net/udp), for the ports asked about.
uint64_t SocketDrops(const std::vector<uint16_t>& ports) {
  std::ifstream table("/proc/net/udp");
  std::string line;
  std::getline(table, line);  // the column names
  uint64_t drops = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, field;
    fields >> slot >> local;
    const size_t colon = local.find(':');
    if (colon == std::string::npos) continue;
    const auto port = static_cast<uint16_t>(std::stoul(local.substr(colon + 1), nullptr, 16));
    if (std::find(ports.begin(), ports.end(), port) == ports.end()) continue;
    std::string last;
    while (fields >> field) last = field;
    if (!last.empty()) drops += std::stoull(last);
  }
  return drops;
}

double Percentile(std::vector<uint32_t>& values, double p) {
  if (values.empty()) return 0;
  const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * values.size()));
  std::nth_element(values.begin(), values.begin() + at, values.end());
  return values[at] / 1000.0;
}

}  // namespace

bool ParseCpuList(const std::string& text, std::vector<int>& cpus) {
  std::istringstream list(text);
  for (std::string range; std::getline(list, range, ',');) {
    int first = 0, last = 0;
    char dash = 0;
    std::istringstream in(range);
    if (!(in >> first)) return false;
    last = first;
    if (in >> dash && (dash != '-' || !(in >> last))) return false;
    if (first < 0 || last < first || !in.eof()) return false;
    for (int cpu = first; cpu <= last; ++cpu) cpus.push_back(cpu);
  }
  return !cpus.empty();
}

std::vector<std::string> LoadReport::Lines() const {
  std::vector<std::string> lines;
  if (!error.empty()) lines.push_back("loadgen: ERROR: " + error);
  lines.push_back(fmt::format("loadgen: clients={} in_rooms={} rooms_held={} all_in_rooms_after={:.1f} s",
                              clients, clientsInRooms, roomsHeld, joinSeconds));
  lines.push_back(
      fmt::format("loadgen: messages sent_per_s={:.0f} delivered_per_s={:.0f} lost={:.3f}% redirects={}",
                  sentPerSecond, deliveredPerSecond, lostPercent, redirects));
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
  std::istringstream metrics(serverMetrics);
  for (std::string line; std::getline(metrics, line);) lines.push_back("loadgen: " + line);
  if (serverRssAfterKb > 0) {
    lines.push_back(fmt::format("loadgen: server rss_idle={} KB rss_loaded={} KB per_client={:.0f} bytes",
                                serverRssBeforeKb, serverRssAfterKb, serverBytesPerClient));
    lines.push_back(fmt::format("loadgen: server cpu={:.2f} cores per_client={:.1f} us/s", serverCores,
                                serverCpuUsPerClient));
  }
  lines.push_back(fmt::format(
      "loadgen: loadgen cpu={:.2f} cores; datagrams dropped by full socket buffers: server={} clients={}",
      loadgenCores, serverSocketDrops, clientSocketDrops));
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
  RaiseOpenFileLimit();
  std::vector<std::unique_ptr<ServerProcess>> servers;
  std::vector<uint16_t> ports = config.ports;
  if (!config.serverBinary.empty()) {
    std::vector<std::vector<uint16_t>> nodePorts;
    const std::vector<std::string> extra = Words(config.serverArgs);
    const bool ownPorts = std::find(extra.begin(), extra.end(), "--port") != extra.end();
    for (int n = 0; n < std::max(1, config.nodes); ++n) {
      auto& server = *servers.emplace_back(std::make_unique<ServerProcess>());
      const auto limits = server.WriteConfig(LoadLimits(report.clients));
      // The server's per-player log lines go to its log file; its metrics lines are shown at the end.
      std::vector<std::string> args{"--host", "127.0.0.1", "--region", "load", "--config", limits.string()};
      if (!ownPorts) args.insert(args.end(), {"--port", "0"});
      args.insert(args.end(), extra.begin(), extra.end());
      if (auto error = server.Start(config.serverBinary, args, config.serverCpus); !error.empty()) {
        report.error = error;
        return report;
      }
      nodePorts.push_back(server.WaitForPorts(10));
      if (nodePorts.back().empty()) {
        report.error = config.serverBinary + " did not start listening:\n" + server.Log();
        return report;
      }
      report.serverRssBeforeKb += RssKb(server.Pid());
    }
    // Node by node in turn, so that the next port of a split room is another node's.
    size_t widest = 0;
    for (const auto& p : nodePorts) widest = std::max(widest, p.size());
    for (size_t i = 0; i < widest; ++i)
      for (const auto& p : nodePorts)
        if (i < p.size()) ports.push_back(p[i]);
  }
  if (ports.empty()) {
    report.error = "no server port to load";
    return report;
  }
  // Whole rooms per worker: each worker's share is even.
  const int threads = std::max(1, std::min(config.threads, report.clients / 2));
  const double connectsPerSecond =
      config.rampSeconds > 0 ? report.clients / config.rampSeconds : config.connectsPerSecond;
  std::vector<std::unique_ptr<LoadWorker>> workers;
  int first = 0;
  for (int t = 0; t < threads; ++t) {
    const int rooms = report.clients / 2 / threads + (t < (report.clients / 2) % threads ? 1 : 0);
    workers.push_back(std::make_unique<LoadWorker>(
        LoadWorker::Settings{first, 2 * rooms, config.movementPerSecond, config.callsPerSecond,
                             connectsPerSecond / threads, config.host, ports, config.split, config.spin,
                             config.cpus.empty() ? -1 : config.cpus[t % config.cpus.size()]}));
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
  const auto joinDeadline =
      joinStart + std::chrono::duration<double>(config.joinTimeoutSeconds + config.rampSeconds);
  while (inRooms() < report.clients && Clock::now() < joinDeadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  report.joinSeconds = std::chrono::duration<double>(Clock::now() - joinStart).count();
  if (inRooms() < report.clients)
    report.error = fmt::format("only {} of {} clients reached a room", inRooms(), report.clients);
  std::thread attacker;
  if (!config.attack.empty()) {
    AttackSettings settings;
    ParseAttackKind(config.attack, settings.kind);
    settings.port = ports.front();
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
  std::vector<uint16_t> clientPorts;
  for (auto& w : workers) clientPorts.push_back(w->Port());
  const uint64_t serverDropsBefore = SocketDrops(ports), clientDropsBefore = SocketDrops(clientPorts);
  const double ownCpuBefore = ProcessCpuSeconds();
  double cpuBefore = 0;
  for (auto& server : servers) {
    ::kill(server->Pid(), SIGUSR1);  // the server's rates then cover the measured time
    cpuBefore += CpuSeconds(server->Pid());
  }
  measuring = true;
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(config.seconds));
  measuring = false;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  report.clientsInRooms = inRooms();
  report.loadgenCores = (ProcessCpuSeconds() - ownCpuBefore) / seconds;
  report.serverSocketDrops = SocketDrops(ports) - serverDropsBefore;
  report.clientSocketDrops = SocketDrops(clientPorts) - clientDropsBefore;
  double cpuAfter = 0;
  for (auto& server : servers) {
    cpuAfter += CpuSeconds(server->Pid());
    report.serverRssAfterKb += RssKb(server->Pid());
  }
  for (auto& server : servers) {
    const std::string lines = server->Metrics();
    if (lines.empty()) continue;
    if (!report.serverMetrics.empty()) report.serverMetrics += '\n';
    report.serverMetrics += lines;
  }
  report.serverCores = (cpuAfter - cpuBefore) / seconds;
  // The last messages sent in the measured time are still on their way.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (report.clients > 0) report.serverCpuUsPerClient = report.serverCores * 1e6 / report.clients;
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
    report.redirects += w->Redirects();
  }
  report.roomsHeld = report.clientsInRooms / 2;
  report.sentPerSecond = sent / seconds;
  report.deliveredPerSecond = delivered / seconds;
  report.lostPercent = sent > 0 && delivered < sent ? 100.0 * (sent - delivered) / sent : 0;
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
