#pragma once

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/proto/wire.pb.h"

namespace ef::tools {

// Attack traffic against our own room server on loopback, each attack from a
// loopback source address of its own (127.0.0.x) so the server tells it apart
// from the players it disturbs. An attack runs a step at a time; its caller's
// loop bounds it in count and time.

// What an attacker was told.
struct AttackTally {
  int handshakesStarted = 0;
  int connected = 0;  // handshakes the server finished
  int signedIn = 0;   // welcomes
  int messagesSent = 0;
  int disconnects = 0;
  std::map<int, int> closings;        // closing messages, by code
  std::map<int, int> disconnectData;  // the code an ENet disconnect carried
  int Closed(wire::ErrorCode code) const;
  // A closing message with the code, or an ENet disconnect that carried it.
  int Refused(wire::ErrorCode code) const;
};

// One ENet client host bound to a loopback source address.
class AttackHost {
 public:
  using Clock = std::chrono::steady_clock;
  // Sees every event; a received server message is passed decoded.
  using Listener = std::function<void(const ENetEvent&, const wire::ServerMessage*)>;
  AttackHost(const std::string& sourceIp, uint16_t serverPort, size_t peers);
  ~AttackHost();
  AttackHost(const AttackHost&) = delete;
  AttackHost& operator=(const AttackHost&) = delete;

  bool ok() const { return host_ != nullptr; }
  ENetPeer* Connect();
  void Send(ENetPeer* peer, const wire::ClientMessage& message, uint8_t channel = 0);
  void SendBytes(ENetPeer* peer, const std::string& bytes);
  // Signs in as attacker n (the same identity on every reconnect).
  void SignIn(ENetPeer* peer, int n, const wire::SignInChallenge& challenge);
  // Reads what arrived and tallies it.
  void Service(const Listener& listener = {});
  void Flush();
  AttackTally tally;

 private:
  ENetHost* host_ = nullptr;
  ENetAddress server_{};
};

class Attack {
 public:
  virtual ~Attack() = default;
  // One turn of the attack; cheap, so the caller can interleave a healthy client.
  virtual void Step() = 0;
  virtual const AttackTally& Tally() const = 0;
};

enum class AttackKind { HalfOpen, Reconnect, SlowReader, NoSignIn, Oversized };

struct AttackSettings {
  AttackKind kind = AttackKind::HalfOpen;
  uint16_t port = 0;
  std::string sourceIp = "127.0.0.2";
  std::string partnerIp = "127.0.0.3";  // the slow reader's chatty room partner
  int handshakes = 4095;                // half-open: per flood
  double refloodSeconds = 0;            // half-open: 0 floods once, else again with a new socket
  int callsPerConnection = 100;         // reconnect: sent right after each welcome
  int maxConnections = 1 << 30;         // reconnect: stops after this many
  double partnerCallsPerSecond = 50;    // slow reader: what the partner sends it
  double readEverySeconds = 1;          // slow reader: how often it reads
  int idlePeers = 16;                   // no sign-in: connections held open
  size_t oversizedBytes = 64 * 1024;    // oversized: one message this big after signing in
};

// Parses "half-open", "reconnect", "slow-reader", "no-sign-in" or "oversized".
bool ParseAttackKind(const std::string& name, AttackKind& kind);
std::unique_ptr<Attack> MakeAttack(const AttackSettings& settings);

}  // namespace ef::tools
