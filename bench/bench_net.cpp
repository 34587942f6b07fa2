// Relay throughput and latency of the room server for N rooms of two on
// loopback, through the load generator and the real server binary.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <vector>

#include "apps/tools/loadgen/load_generator.hpp"
#include "net/server/datagram_batch.hpp"

namespace {

void BM_RoomServerRelay(benchmark::State& state) {
  ef::tools::LoadConfig config;
  config.clients = static_cast<int>(state.range(0)) * 2;
  config.seconds = 5;
  config.serverBinary = EF_SERVER_BINARY;
  ef::tools::LoadReport report;
  for (auto _ : state) report = ef::tools::RunLoad(config);
  if (!report.error.empty()) state.SkipWithError(report.error.c_str());
  for (const auto& line : report.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
  state.counters["rooms_held"] = report.roomsHeld;
  state.counters["msgs_per_s"] = report.sentPerSecond + report.deliveredPerSecond;
  state.counters["p50_ms"] = report.p50Ms;
  state.counters["p99_ms"] = report.p99Ms;
  state.counters["server_bytes_per_client"] = report.serverBytesPerClient;
}
BENCHMARK(BM_RoomServerRelay)->Arg(100)->Arg(1000)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond);

// The kernel's part of a relay on loopback, which no server code goes below: a
// server socket writes a turn's datagrams of a movement sample's size to 64
// client sockets and reads as many from them, with a system call per datagram
// (ENet alone) or through DatagramBatch (the server). The clients' reads and
// answers are not timed; their sockets' deliveries are, as on loopback the
// sender does them. items_per_second is datagrams through the server socket;
// a relayed message is one in and one out.
void BM_LoopbackDatagrams(benchmark::State& state) {
  const bool batched = state.range(0) != 0;
  constexpr int kClients = 64, kPerTurn = 512;
  const int bufferBytes = 4 << 20;
  auto bound = [&] {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    return fd;
  };
  auto addressOf = [](int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ENetAddress{address.sin_addr.s_addr, ntohs(address.sin_port)};
  };
  const int server = bound();
  ::fcntl(server, F_SETFL, O_NONBLOCK);
  const ENetAddress serverAddress = addressOf(server);
  std::vector<int> clients;
  std::vector<ENetAddress> clientAddresses;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(bound());
    ::fcntl(clients.back(), F_SETFL, O_NONBLOCK);
    clientAddresses.push_back(addressOf(clients.back()));
  }
  ef::net::DatagramBatch batch;
  batch.Add(server);
  char sample[80] = {}, readBack[ENET_PROTOCOL_MAXIMUM_MTU];
  ENetBuffer out{sample, sizeof sample}, in{readBack, sizeof readBack};
  sockaddr_in toServer{AF_INET, htons(serverAddress.port), {serverAddress.host}, {}};
  size_t datagrams = 0;
  for (auto _ : state) {
    std::optional<ef::net::DatagramBatch::Turn> turn;
    if (batched) turn.emplace(batch);
    for (int i = 0; i < kPerTurn; ++i) enet_socket_send(server, &clientAddresses[i % kClients], &out, 1);
    turn.reset();
    state.PauseTiming();
    for (int fd : clients) {
      while (::recv(fd, readBack, sizeof readBack, 0) > 0) {
      }
      for (int i = 0; i < kPerTurn / kClients; ++i)
        ::sendto(fd, sample, sizeof sample, 0, reinterpret_cast<sockaddr*>(&toServer), sizeof toServer);
    }
    state.ResumeTiming();
    if (batched) turn.emplace(batch);
    ENetAddress from{};
    while (enet_socket_receive(server, &from, &in, 1) > 0) ++datagrams;
    turn.reset();
    datagrams += kPerTurn;
  }
  state.SetItemsProcessed(static_cast<int64_t>(datagrams));
  state.SetLabel(batched ? "sendmmsg/recvmmsg" : "a system call each");
  for (int fd : clients) ::close(fd);
  ::close(server);
}
BENCHMARK(BM_LoopbackDatagrams)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A healthy load of 16 players (what one address may hold under the default
// bounds) while one attack runs from another loopback address: the round trip
// the players see is the figure, with the goal of a p99 under 10 ms.
const char* const kAttacks[] = {"half-open", "reconnect", "slow-reader", "no-sign-in", "oversized"};

void BM_RoomServerUnderAttack(benchmark::State& state) {
  ef::tools::LoadConfig config;
  config.clients = 16;
  config.seconds = 15;  // long enough for a slow reader to pass the default queue bound
  config.serverBinary = EF_SERVER_BINARY;
  config.attack = kAttacks[state.range(0)];
  state.SetLabel(config.attack);
  ef::tools::LoadReport report;
  for (auto _ : state) report = ef::tools::RunLoad(config);
  if (!report.error.empty()) state.SkipWithError(report.error.c_str());
  for (const auto& line : report.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
  state.counters["p50_ms"] = report.p50Ms;
  state.counters["p99_ms"] = report.p99Ms;
  state.counters["max_ms"] = report.maxMs;
  state.counters["call_p99_ms"] = report.callP99Ms;
}
BENCHMARK(BM_RoomServerUnderAttack)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
