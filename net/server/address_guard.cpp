#include "net/server/address_guard.hpp"

#include <arpa/inet.h>
#include <fmt/format.h>

namespace ef::net {
namespace {

// A client over its connection budget still hears why now and then, so a player
// behind a busy address is not left waiting for a timeout.
constexpr double kNoticesPerSecond = 0.2;
constexpr double kNoticeBurst = 3;

}  // namespace

AddressGuard::Budgets::Budgets(const ServerLimits& l)
    : churn(l.connectionsPerMinute / 60, l.connectionBurst),
      notices(kNoticesPerSecond, kNoticeBurst),
      calls(l.addressCallsPerSecond, l.addressCallBurst),
      movement(l.addressMovementPerSecond, l.addressMovementBurst) {}

std::string AddressGuard::Text(uint32_t ip) {
  char text[INET_ADDRSTRLEN] = "?";
  in_addr address{};
  address.s_addr = ip;
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

std::string AddressGuard::AdmitHandshake(uint32_t ip, double now) {
  auto& underWay = handshakes_[ip];
  if (underWay >= limits_.handshakesPerAddress)
    return fmt::format("more than {} handshakes at once from one address", limits_.handshakesPerAddress);
  if (auto it = addresses_.find(ip); it != addresses_.end()) {
    if (it->second.connections >= limits_.connectionsPerAddress + limits_.handshakesPerAddress)
      return fmt::format("more than {} connections from one address", limits_.connectionsPerAddress);
    if (!it->second.churn.Has(now) && !it->second.notices.Has(now))
      return fmt::format("more than {:g} new connections a minute from one address",
                         limits_.connectionsPerMinute);
  }
  ++underWay;
  return "";
}

AddressGuard::Verdict AddressGuard::Connect(uint32_t ip, double now) {
  Budgets& budgets = addresses_.try_emplace(ip, limits_).first->second;
  ++budgets.connections;
  if (auto it = handshakes_.find(ip); it != handshakes_.end() && it->second > 0) --it->second;
  const bool withinChurn = budgets.churn.Take(now);
  if (budgets.connections > limits_.connectionsPerAddress)
    return {wire::TOO_MANY_CONNECTIONS,
            fmt::format("more than {} connections from one address", limits_.connectionsPerAddress)};
  if (!withinChurn) {
    budgets.notices.Take(now);
    return {wire::TOO_MANY_CONNECTIONS,
            fmt::format("more than {:g} new connections a minute from one address",
                        limits_.connectionsPerMinute)};
  }
  return {};
}

void AddressGuard::Disconnect(uint32_t ip) {
  if (auto it = addresses_.find(ip); it != addresses_.end() && it->second.connections > 0)
    --it->second.connections;
}

bool AddressGuard::TakeMessage(uint32_t ip, bool movement, double now) {
  auto it = addresses_.find(ip);
  if (it == addresses_.end()) return false;
  return (movement ? it->second.movement : it->second.calls).Take(now);
}

std::vector<std::string> AddressGuard::TakeDropReport() {
  std::vector<std::string> lines;
  for (const auto& [key, count] : dropped_)
    lines.push_back(fmt::format("server event=dropped_datagrams address={} count={} reason=\"{}\"",
                                Text(key.first), count, key.second));
  dropped_.clear();
  return lines;
}

void AddressGuard::Forget(double now) {
  std::erase_if(addresses_, [now](const auto& entry) {
    const Budgets& b = entry.second;
    return b.connections == 0 && b.churn.Full(now) && b.notices.Full(now) && b.calls.Full(now) &&
           b.movement.Full(now);
  });
  std::erase_if(handshakes_, [](const auto& entry) { return entry.second == 0; });
}

}  // namespace ef::net
