#include "apps/tools/loadgen/load_generator.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "apps/tools/loadgen/load_worker.hpp"

namespace ef::tools {
namespace {

uint16_t FreeUdpPort() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

long RssKb(pid_t pid) {
  std::ifstream status(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// The server under test as a child process, stopped with SIGTERM as in service.
class ServerProcess {
 public:
  std::string Start(const std::string& binary, uint16_t port, int clients) {
    dataDir_ = std::filesystem::temp_directory_path() / fmt::format("ef-loadgen-{}", ::getpid());
    std::filesystem::remove_all(dataDir_);
    const std::vector<std::string> args = {binary,
                                           "--host",
                                           "127.0.0.1",
                                           "--port",
                                           std::to_string(port),
                                           "--region",
                                           "load",
                                           "--data-dir",
                                           dataDir_.string(),
                                           "--max-connections-per-address",
                                           std::to_string(clients + 16),
                                           "--new-identities-per-address",
                                           std::to_string(clients + 16)};
    pid_ = ::fork();
    if (pid_ == 0) {
      // The server's per-player log lines go to a file; its metrics line is shown at the end.
      const int log = ::open((dataDir_.string() + ".log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
      }
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    if (pid_ < 0) return "cannot start " + binary;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      return binary + " stopped at once";
    }
    return "";
  }
  pid_t Pid() const { return pid_; }
  // The server's last metrics line, asked for with SIGUSR1.
  std::string Metrics() const {
    ::kill(pid_, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ifstream log(dataDir_.string() + ".log");
    std::string line, last;
    while (std::getline(log, line))
      if (line.find("event=metrics") != std::string::npos) last = line;
    return last;
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (!dataDir_.empty()) {
      std::filesystem::remove_all(dataDir_);
      std::filesystem::remove(dataDir_.string() + ".log");
    }
  }

 private:
  pid_t pid_ = 0;
  std::filesystem::path dataDir_;
};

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
  if (!serverMetrics.empty()) lines.push_back("loadgen: " + serverMetrics);
  if (serverRssAfterKb > 0)
    lines.push_back(fmt::format("loadgen: server rss_idle={} KB rss_loaded={} KB per_client={:.0f} bytes",
                                serverRssBeforeKb, serverRssAfterKb, serverBytesPerClient));
  return lines;
}

LoadReport RunLoad(const LoadConfig& config) {
  LoadReport report;
  report.clients = config.clients - config.clients % 2;
  enet_initialize();
  ServerProcess server;
  uint16_t port = config.port;
  if (!config.serverBinary.empty()) {
    port = FreeUdpPort();
    if (auto error = server.Start(config.serverBinary, port, report.clients); !error.empty()) {
      report.error = error;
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
