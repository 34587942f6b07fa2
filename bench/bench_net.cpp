// Relay throughput and latency of the room server for N rooms of two on
// loopback, through the load generator and the real server binary.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "apps/tools/loadgen/load_generator.hpp"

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
BENCHMARK(BM_RoomServerRelay)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond);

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
