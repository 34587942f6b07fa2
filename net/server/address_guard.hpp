#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "net/proto/wire.pb.h"
#include "net/server/server_config.hpp"
#include "net/server/token_bucket.hpp"

namespace ef::net {

struct AddressVerdict {
  wire::ErrorCode code = wire::ERROR_NONE;
  std::string reason;
};

// The connections of each client address over every worker of a process, and
// how fast the address opens new ones: spreading connections over the workers'
// ports is no way around these bounds. Called from every worker's thread.
class ConnectionLedger {
 public:
  explicit ConnectionLedger(const ServerLimits& limits) : limits_(limits) {}
  // Whether a handshake from the address may start: "" or why not.
  std::string Admit(uint32_t ip, double now);
  AddressVerdict Connect(uint32_t ip, double now);
  void Disconnect(uint32_t ip);
  // Forgets addresses with no connection whose budgets have refilled.
  void Forget(double now);

 private:
  struct Entry {
    explicit Entry(const ServerLimits& l);
    uint32_t connections = 0;
    TokenBucket churn;
    TokenBucket notices;  // refusals told in words once churn is spent
  };

  const ServerLimits& limits_;
  std::mutex mutex_;
  std::unordered_map<uint32_t, Entry> entries_;
};

// What one worker keeps of a client address across its connections: the
// handshakes it has under way and its message budgets; the connections
// themselves are counted by the process's ledger. An address that reconnects
// finds its budgets as it left them. Addresses are IPv4 in network order, as ENet gives them.
class AddressGuard {
 public:
  using Verdict = AddressVerdict;

  AddressGuard(const ServerLimits& limits, ConnectionLedger& ledger) : limits_(limits), ledger_(ledger) {}

  // At the first datagram of a handshake: "" when ENet may start it, else why not.
  // Those refused get no answer, so a flood costs the server no more than reading it.
  std::string AdmitHandshake(uint32_t ip, double now);
  // The sweep recounts the handshakes under way from ENet's peers.
  void ClearHandshakes() { handshakes_.clear(); }
  void CountHandshake(uint32_t ip) { ++handshakes_[ip]; }

  // A finished handshake, counted until Disconnect: ERROR_NONE, or why it is refused.
  Verdict Connect(uint32_t ip, double now);
  void Disconnect(uint32_t ip);
  // One message from the address; false when its budget is spent.
  bool TakeMessage(uint32_t ip, bool movement, double now);

  // Datagrams dropped without an answer, logged as one line per address and reason.
  void NoteDropped(uint32_t ip, const std::string& reason) { ++dropped_[{ip, reason}]; }
  std::vector<std::string> TakeDropReport();
  // Forgets addresses with no connection whose budgets have refilled.
  void Forget(double now);
  size_t Addresses() const { return addresses_.size(); }

  static std::string Text(uint32_t ip);

 private:
  struct Budgets {
    explicit Budgets(const ServerLimits& l);
    uint32_t connections = 0;  // on this worker
    TokenBucket calls;
    TokenBucket movement;
  };

  const ServerLimits& limits_;
  ConnectionLedger& ledger_;
  std::unordered_map<uint32_t, Budgets> addresses_;
  std::unordered_map<uint32_t, uint32_t> handshakes_;
  std::map<std::pair<uint32_t, std::string>, uint64_t> dropped_;
};

}  // namespace ef::net
