#pragma once

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "net/proto/wire.pb.h"
#include "net/server/datagram_batch.hpp"

namespace ef::tools {

// One thread's share of the simulated players, all on one ENet host. Players
// 2k and 2k+1 share room "load-<first>-<k>": the first creates it, the second
// joins once it exists. Rooms are spread over the ports given; with `split` the
// second player of a room connects to the next port, so the two meet only
// through the shared directory and a redirect. A redirect is followed as the game does.
class LoadWorker {
 public:
  using Clock = std::chrono::steady_clock;
  struct Settings {
    int firstPlayer = 0;
    int players = 0;
    double movementPerSecond = 30;
    double callsPerSecond = 1;
    double connectsPerSecond = 250;
    std::string host;
    std::vector<uint16_t> ports;
    bool split = false;
    // Polls without sleeping: on loopback the sender of a datagram pays for waking
    // its reader, so sleeping clients make the server's sends dearer than on a network.
    bool spin = false;
    int cpu = -1;  // the core the thread runs on; -1 for any
  };

  explicit LoadWorker(const Settings& settings);
  ~LoadWorker();
  LoadWorker(const LoadWorker&) = delete;
  LoadWorker& operator=(const LoadWorker&) = delete;

  // Runs until stop; counts what its players send while measuring is set, and the
  // deliveries and latencies of those messages.
  void Run(const std::atomic<bool>& stop, const std::atomic<bool>& measuring);

  int InRoom() const { return inRoom_.load(); }
  // The local port of its socket.
  uint16_t Port() const;
  uint64_t Sent() const { return sent_; }
  uint64_t Delivered() const { return delivered_; }
  uint64_t Redirects() const { return redirects_; }
  const std::vector<uint32_t>& MovementLatencyUs() const { return movementUs_; }
  const std::vector<uint32_t>& CallLatencyUs() const { return callUs_; }

 private:
  struct Sim {
    ENetPeer* peer = nullptr;
    int index = 0;
    bool welcomed = false, joining = false, inRoom = false;
    double phase = 0;  // where in each period this player sends
    Clock::time_point nextMove, nextCall;
    uint32_t sequence = 0;
    int actor = 0;         // in the room; its character's view id comes from it
    ENetAddress target{};  // where it connects: its port, or where a redirect sent it
  };

  void Dispatch(const ENetEvent& event);
  void Handle(Sim& sim, const ENetPacket* packet);
  // Answers the server's challenge with the player's signature.
  void SignIn(Sim& sim, const wire::SignInChallenge& challenge);
  void Act(Sim& sim, Clock::time_point now, bool measuring);
  void Send(Sim& sim, const std::string& bytes, uint8_t channel, bool measuring);
  void FollowRedirect(Sim& sim, const wire::Redirect& redirect);
  std::string RoomName(const Sim& sim) const;
  static uint64_t NowUs();

  Settings settings_;
  ENetHost* host_ = nullptr;
  net::DatagramBatch batch_;  // its socket's sends and reads, a turn's worth per system call
  Clock::time_point nextConnect_;
  std::vector<Sim> sims_;
  std::atomic<int> inRoom_{0};
  uint64_t sent_ = 0, delivered_ = 0;
  // The measured time on this thread's clock: the sends it counted were made in it.
  uint64_t measuredFromUs_ = UINT64_MAX, measuredToUs_ = UINT64_MAX;
  std::atomic<uint64_t> redirects_{0};
  std::vector<uint32_t> movementUs_, callUs_;
};

}  // namespace ef::tools
