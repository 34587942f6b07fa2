/*
 * Relays datagrams between clients and a server on one background thread, losing some and delaying
 * the rest. The constructor opens the front socket and starts the thread, which gives each new
 * client address a socket of its own toward the server. Datagrams from either side go through the
 * same draw for loss and delay, then wait in a queue ordered by due time. The destructor stops the
 * thread before it closes the front socket, since the loop uses that socket until it ends.
 */
#include "tests/game/online/loss_delay_proxy.hpp"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <queue>
#include <random>
#include <vector>

#include "tests/support/loopback_udp.hpp"

namespace ef::test {
namespace {

using Clock = std::chrono::steady_clock;

// A datagram on its way: when it is due, which socket sends it, and to whom.
struct InFlight {
  Clock::time_point due;
  int fd;
  sockaddr_in to;
  std::string bytes;
  // Lets std::greater turn the priority queue around, so its top is the datagram due first.
  bool operator>(const InFlight& other) const { return due > other.due; }
};

// The 32 address bits sit above the 16 port bits, so two clients share a key only if both parts
// match. Both stay in network byte order, as the key is only compared.
uint64_t Key(const sockaddr_in& a) { return (uint64_t{a.sin_addr.s_addr} << 16) | a.sin_port; }

}  // namespace

LossAndDelayProxy::LossAndDelayProxy(const Def& def) : def_(def) {
  front_ = BoundSocket();
  if (front_ < 0) {
    error = "no loopback socket for the proxy";
    return;
  }
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(front_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.sin_port);
  // Started last, when the socket and the port are set.
  thread_ = std::thread([this] { Run(); });
}

LossAndDelayProxy::~LossAndDelayProxy() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (front_ >= 0) ::close(front_);
}

void LossAndDelayProxy::Run() {
  std::mt19937 random(def_.seed);
  std::uniform_real_distribution<double> chance(0, 1);
  // Both ends are included: 100 ± 30 gives 70 to 130 ms. The jitter must not be negative, or the
  // range would be reversed.
  std::uniform_int_distribution<int> delay(def_.delayMs - def_.jitterMs, def_.delayMs + def_.jitterMs);
  const sockaddr_in server = Loopback(def_.serverPort);
  std::map<uint64_t, int> backs;  // client address -> its socket toward the server
  std::map<int, sockaddr_in> clientOf;
  std::priority_queue<InFlight, std::vector<InFlight>, std::greater<>> flying;
  char buffer[65536];

  // Decides loss on arrival and copies the bytes, because the shared buffer is overwritten by the
  // next receive.
  auto pass = [&](int fd, const sockaddr_in& to, const char* bytes, ssize_t size) {
    if (chance(random) < def_.lossRate) {
      ++dropped_;
      return;
    }
    flying.push({Clock::now() + std::chrono::milliseconds(delay(random)), fd, to,
                 std::string(bytes, static_cast<size_t>(size))});
  };

  while (!stop_) {
    std::vector<pollfd> fds{{front_, POLLIN, 0}};
    for (const auto& [key, fd] : backs) fds.push_back({fd, POLLIN, 0});
    // Waits at most 10 ms so that a stop is noticed soon, and less when a datagram is due: 4 ms
    // left waits 4, an overdue one waits 0.
    int wait = 10;
    if (!flying.empty()) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(flying.top().due - Clock::now()).count();
      wait = static_cast<int>(std::clamp<long>(left, 0, 10));
    }
    ::poll(fds.data(), fds.size(), wait);
    for (;;) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t got = ::recvfrom(front_, buffer, sizeof buffer, MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &length);
      if (got < 0) break;
      auto found = backs.find(Key(from));
      if (found == backs.end()) {
        const int back = BoundSocket();
        // Without a socket this datagram is lost, and the client's next one tries again.
        if (back < 0) continue;
        found = backs.emplace(Key(from), back).first;
        clientOf[back] = from;
      }
      pass(found->second, server, buffer, got);
    }
    for (const auto& [back, client] : clientOf)
      for (;;) {
        const ssize_t got = ::recv(back, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0) break;
        // Answers leave through the front socket, so the client sees them come from the address it
        // sent to.
        pass(front_, client, buffer, got);
      }
    while (!flying.empty() && flying.top().due <= Clock::now()) {
      // A reference into the queue, so it must not be used after pop.
      const InFlight& next = flying.top();
      ::sendto(next.fd, next.bytes.data(), next.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&next.to),
               sizeof next.to);
      ++passed_;
      flying.pop();
    }
  }
  for (const auto& [back, client] : clientOf) ::close(back);
}

}  // namespace ef::test
