#pragma once

#include <enet/enet.h>

#include <chrono>
#include <string>
#include <vector>

#include "net/client/region_list.hpp"

namespace ef::net {

// Region "auto": pings every region a few times at once, without blocking, and
// picks the one with the lowest round trip.
class RegionPinger {
 public:
  RegionPinger() = default;
  ~RegionPinger() { Stop(); }
  RegionPinger(const RegionPinger&) = delete;
  RegionPinger& operator=(const RegionPinger&) = delete;

  void Start(const std::vector<Region>& regions, int pingsPerRegion, int timeoutMs);
  // Advances; true once every region answered or the time is up.
  bool Service();
  // The fastest region that answered, or "" when none did.
  std::string Best() const;
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  struct Probe {
    std::string code;
    ENetPeer* peer = nullptr;
    int answered = 0;
    double bestMs = 1e9;
    Clock::time_point sent;
  };
  void SendPing(Probe& probe);

  ENetHost* host_ = nullptr;
  std::vector<Probe> probes_;
  int pingsPerRegion_ = 3;
  Clock::time_point deadline_;
};

}  // namespace ef::net
