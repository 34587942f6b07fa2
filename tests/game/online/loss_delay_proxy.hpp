#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace ef::test {

// LossAndDelayProxy: a bad network on loopback between game clients and the room
// server. Every datagram, either way, is dropped with a chance of `lossRate`
// (10 % by default) and otherwise handed on after `delayMs` ± `jitterMs`
// (100 ± 30 ms), so datagrams also arrive out of order. Each client gets its own
// socket toward the server, so the server sees them as the separate peers they are.
class LossAndDelayProxy {
 public:
  struct Def {
    uint16_t serverPort = 0;
    double lossRate = 0.10;
    int delayMs = 100;
    int jitterMs = 30;
    unsigned seed = 17;
  };
  explicit LossAndDelayProxy(const Def& def);
  ~LossAndDelayProxy();
  LossAndDelayProxy(const LossAndDelayProxy&) = delete;
  LossAndDelayProxy& operator=(const LossAndDelayProxy&) = delete;

  // The port clients connect to instead of the server's.
  uint16_t Port() const { return port_; }
  uint64_t Passed() const { return passed_; }
  uint64_t Dropped() const { return dropped_; }

  std::string error;  // why the proxy could not open; "" when it runs

 private:
  void Run();

  Def def_;
  int front_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<uint64_t> passed_{0}, dropped_{0};
  std::thread thread_;
};

}  // namespace ef::test
