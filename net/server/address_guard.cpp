/*
 * Bounds what one client address may do: the ledger counts connections for the whole process under
 * a mutex, and each guard keeps one worker's handshakes and message budgets. A handshake first
 * passes AdmitHandshake, which only looks at the ledger's budgets, then Connect, which spends them
 * and counts the connection. Disconnect lowers the counts but keeps the entries, so reconnecting
 * does not renew a budget. Forget drops an address only once it has no connection and its buckets
 * are full again.
 */
#include "net/server/address_guard.hpp"

#include <arpa/inet.h>
#include <fmt/format.h>

namespace ef::net {
namespace {

// A client over its connection budget still hears why now and then, so a player
// behind a busy address is not left waiting for a timeout.
constexpr double kNoticesPerSecond = 0.2;
// Three notices can go out in a row; after that one comes back every five seconds.
constexpr double kNoticeBurst = 3;

}  // namespace

// The bucket's rate is per second, so a limit of 30 a minute becomes 0.5.
ConnectionLedger::Entry::Entry(const ServerLimits& l)
    : churn(l.connectionsPerMinute / 60, l.connectionBurst), notices(kNoticesPerSecond, kNoticeBurst) {}

std::string ConnectionLedger::Admit(uint32_t ip, double now) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(ip);
  if (it == entries_.end()) return "";
  // The handshake allowance is added so that an address at its connection limit can still get
  // through to Connect and be told why. With limits of 8 and 4, refusal here starts at 12.
  if (it->second.connections >= limits_.connectionsPerAddress + limits_.handshakesPerAddress)
    return fmt::format("more than {} connections from one address", limits_.connectionsPerAddress);
  // Spent churn alone does not refuse: while a notice is left the handshake goes on, and Connect
  // gives the reason.
  if (!it->second.churn.Has(now) && !it->second.notices.Has(now))
    return fmt::format("more than {:g} new connections a minute from one address",
                       limits_.connectionsPerMinute);
  return "";
}

AddressVerdict ConnectionLedger::Connect(uint32_t ip, double now) {
  std::lock_guard lock(mutex_);
  Entry& entry = entries_.try_emplace(ip, limits_).first->second;
  // The count and the churn token are taken before any check, so a refused connection uses them
  // too and still needs its Disconnect.
  ++entry.connections;
  const bool withinChurn = entry.churn.Take(now);
  if (entry.connections > limits_.connectionsPerAddress)
    return {wire::TOO_MANY_CONNECTIONS,
            fmt::format("more than {} connections from one address", limits_.connectionsPerAddress)};
  if (!withinChurn) {
    entry.notices.Take(now);
    return {wire::TOO_MANY_CONNECTIONS,
            fmt::format("more than {:g} new connections a minute from one address",
                        limits_.connectionsPerMinute)};
  }
  return {};
}

void ConnectionLedger::Disconnect(uint32_t ip) {
  std::lock_guard lock(mutex_);
  if (auto it = entries_.find(ip); it != entries_.end() && it->second.connections > 0)
    --it->second.connections;
}

void ConnectionLedger::Forget(double now) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [now](const auto& entry) {
    const Entry& e = entry.second;
    return e.connections == 0 && e.churn.Full(now) && e.notices.Full(now);
  });
}

AddressGuard::Budgets::Budgets(const ServerLimits& l)
    : calls(l.addressCallsPerSecond, l.addressCallBurst),
      movement(l.addressMovementPerSecond, l.addressMovementBurst) {}

std::string AddressGuard::Text(uint32_t ip) {
  char text[INET_ADDRSTRLEN] = "?";
  in_addr address{};
  address.s_addr = ip;
  inet_ntop(AF_INET, &address, text, sizeof text);
  return text;
}

std::string AddressGuard::AdmitHandshake(uint32_t ip, double now) {
  // This adds a zero entry even for an address that is then refused; Forget sweeps those out.
  auto& underWay = handshakes_[ip];
  if (underWay >= limits_.handshakesPerAddress)
    return fmt::format("more than {} handshakes at once from one address", limits_.handshakesPerAddress);
  if (auto refusal = ledger_.Admit(ip, now); !refusal.empty()) return refusal;
  ++underWay;
  return "";
}

AddressGuard::Verdict AddressGuard::Connect(uint32_t ip, double now) {
  Budgets& budgets = addresses_.try_emplace(ip, limits_).first->second;
  ++budgets.connections;
  // The sweep may have cleared or recounted the handshakes, so the entry can be missing or zero;
  // without the check the unsigned count would wrap.
  if (auto it = handshakes_.find(ip); it != handshakes_.end() && it->second > 0) --it->second;
  return ledger_.Connect(ip, now);
}

void AddressGuard::Disconnect(uint32_t ip) {
  ledger_.Disconnect(ip);
  if (auto it = addresses_.find(ip); it != addresses_.end() && it->second.connections > 0)
    --it->second.connections;
}

bool AddressGuard::TakeMessage(uint32_t ip, bool movement, double now) {
  auto it = addresses_.find(ip);
  // An address needs a Connect first: without an entry there is no budget to take from.
  if (it == addresses_.end()) return false;
  return (movement ? it->second.movement : it->second.calls).Take(now);
}

std::vector<std::string> AddressGuard::TakeDropReport() {
  std::vector<std::string> lines;
  for (const auto& [key, count] : dropped_)
    lines.push_back(fmt::format("server event=dropped_datagrams address={} count={} reason=\"{}\"",
                                Text(key.first), count, key.second));
  // Clearing makes each count cover the time since the last report, not a running total.
  dropped_.clear();
  return lines;
}

void AddressGuard::Forget(double now) {
  std::erase_if(addresses_, [now](const auto& entry) {
    const Budgets& b = entry.second;
    return b.connections == 0 && b.calls.Full(now) && b.movement.Full(now);
  });
  std::erase_if(handshakes_, [](const auto& entry) { return entry.second == 0; });
  ledger_.Forget(now);
}

}  // namespace ef::net
