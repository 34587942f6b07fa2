/*
 * Runs several room servers in one process, one thread each, over one set of shared stores. Start
 * opens the stores, deals out the listen addresses, starts every server and only then launches the
 * threads, which poll until the stop flag is set and then shut down their own server.
 */
#include "net/server/server_node.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"

namespace ef::net {

ServerNode::ServerNode(ServerConfig config) : config_(std::move(config)), shared_(config_) {
  if (config_.workers == 0) config_.workers = std::max(1u, std::thread::hardware_concurrency());
}

ServerNode::~ServerNode() { Stop(); }

std::vector<ListenAddress> ServerNode::ListenOf(const std::vector<ListenAddress>& listen, uint32_t worker,
                                                uint32_t workers) {
  std::vector<ListenAddress> mine;
  for (size_t i = worker; i < listen.size(); i += workers) mine.push_back(listen[i]);
  if (!mine.empty() || listen.empty()) return mine;
  // Workers beyond the addresses given take the ports after the last one.
  ListenAddress next = listen.back();
  // With one address on port 7777 and three workers, worker 1 gets 7777 + (1 - 1 + 1) = 7778 and
  // worker 2 gets 7779.
  if (next.port != 0) next.port = static_cast<uint16_t>(next.port + (worker - listen.size() + 1));
  return {next};
}

std::string ServerNode::Start() {
  if (auto error = shared_.Open(); !error.empty()) return error;
  for (uint32_t w = 0; w < config_.workers; ++w) {
    ServerConfig mine = config_;
    mine.listen = ListenOf(config_.listen, w, config_.workers);
    auto worker = std::make_unique<Worker>();
    worker->server = std::make_unique<RoomServer>(mine, shared_, w);
    if (auto error = worker->server->Start(); !error.empty()) {
      // No thread runs yet, so this just destroys the servers already started.
      Stop();
      return fmt::format("worker {}: {}", w, error);
    }
    for (uint16_t port : worker->server->Ports()) ports_.push_back(port);
    workers_.push_back(std::move(worker));
  }
  for (auto& worker : workers_) {
    worker->thread = std::thread([this, w = worker.get()] {
      while (!stop_) {
        w->server->Poll(5);
        // The exchange reads and clears the flag in one step, so a request made while the line is
        // being logged is kept for the next turn.
        if (w->metricsWanted.exchange(false)) Log("{}", w->server->MetricsLine());
      }
      w->server->Shutdown();
    });
  }
  std::string ports;
  for (uint16_t port : ports_) ports += fmt::format("{}{}", ports.empty() ? "" : ",", port);
  Log("server event=listening region={} workers={} ports={} node={} directory={} data={}", config_.region,
      workers_.size(), ports, shared_.directory().Node(),
      config_.redis.empty() ? "in-process" : config_.redis, config_.dataDir.string());
  return "";
}

void ServerNode::RequestMetrics() {
  for (auto& worker : workers_) worker->metricsWanted = true;
}

void ServerNode::Stop() {
  stop_ = true;
  // The threads hold plain pointers to their Worker, so all are joined before the list is cleared.
  // After that, another call finds nothing to join.
  for (auto& worker : workers_)
    if (worker->thread.joinable()) worker->thread.join();
  workers_.clear();
}

}  // namespace ef::net
