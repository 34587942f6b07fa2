// The room server's bounds that ENet alone does not keep: handshakes per address
// and their time limit, oversized messages, bytes waiting for a slow reader, and
// the time a connection has to sign in.
#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "net/server/enet_peers.hpp"
#include "net/server/room_server.hpp"

namespace ef::net {
namespace {

// The sweep walks every peer slot of every host, so it runs a few times a second, not every turn.
constexpr double kSweepSeconds = 0.05;
constexpr double kReportSeconds = 1;
// A closed peer that has not taken its goodbye by then is let go without it.
constexpr double kCloseGraceSeconds = 2;

PeerId IdOf(const ENetPeer& peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer.data)); }

}  // namespace

thread_local RoomServer* RoomServer::screening_ = nullptr;

int RoomServer::Intercept(ENetHost* host, ENetEvent*) {
  return screening_ && screening_->Screen(host) ? 1 : 0;
}

bool RoomServer::Screen(ENetHost* host) {
  ++datagramsRead_;
  const DatagramPeek peek = PeekDatagram(host->receivedData, host->receivedDataLength);
  const uint32_t ip = host->receivedAddress.host;
  if (peek.connect) {
    const std::string refusal = guard_.AdmitHandshake(ip, Now());
    if (refusal.empty()) return false;
    guard_.NoteDropped(ip, refusal);
    metrics_.CountRefusedHandshake();
    return true;
  }
  // ENet would drop a message over its packet limit without a word, and the
  // sender would wait for an answer until it timed out.
  if (peek.largestMessage <= config_.limits.maxMessageBytes || peek.peerId >= host->peerCount) return false;
  ENetPeer& peer = host->peers[peek.peerId];
  if (!peer.data || peer.address.host != ip || peer.address.port != host->receivedAddress.port) return false;
  oversized_.push_back({IdOf(peer), peek.largestMessage});
  return true;
}

void RoomServer::RefuseOversized() {
  for (const Oversized& o : oversized_) {
    auto it = sessions_.find(o.id);
    if (it == sessions_.end() || it->second.closing) continue;
    service_.Disconnected(o.id);
    Reject(
        o.id, wire::MALFORMED_MESSAGE,
        fmt::format("a message of {} bytes, over the limit of {}", o.bytes, config_.limits.maxMessageBytes));
  }
  oversized_.clear();
}

void RoomServer::Sweep(double now) {
  if (now < nextSweep_) return;
  nextSweep_ = now + kSweepSeconds;
  SweepHandshakes(now);
  SweepSessions(now);
  if (now < nextReport_) return;
  nextReport_ = now + kReportSeconds;
  for (const std::string& line : guard_.TakeDropReport()) LogError("{}", line);
  guard_.Forget(now);
}

void RoomServer::SweepHandshakes(double now) {
  const double timeout = config_.limits.handshakeTimeoutMs / 1000.0;
  guard_.ClearHandshakes();
  for (size_t h = 0; h < hosts_.size(); ++h) {
    ENetHost* host = hosts_[h];
    for (size_t slot = 0; slot < host->peerCount; ++slot) {
      ENetPeer& peer = host->peers[slot];
      if (!IsHalfOpen(peer)) continue;
      Handshake& seen = handshakes_[h][slot];
      if (seen.connectId != peer.connectID) {
        seen = {peer.connectID, now};
      } else if (now - seen.since > timeout) {
        guard_.NoteDropped(peer.address.host,
                           fmt::format("handshake not finished in {} ms", config_.limits.handshakeTimeoutMs));
        metrics_.CountTimedOutHandshake();
        enet_peer_reset(&peer);
        continue;
      }
      guard_.CountHandshake(peer.address.host);
    }
  }
}

void RoomServer::SweepSessions(double now) {
  const ServerLimits& limits = config_.limits;
  std::vector<std::pair<PeerId, std::string>> late, slow, gone;
  for (auto& [id, session] : sessions_) {
    if (session.closing) {
      if (now - session.closingAt > kCloseGraceSeconds) gone.emplace_back(id, "");
      continue;
    }
    if (const size_t queued = QueuedBytes(*session.peer, limits.maxQueuedBytesPerPeer);
        queued > limits.maxQueuedBytesPerPeer)
      slow.emplace_back(id, fmt::format("reads slower than the server sends: more than {} bytes waiting",
                                        limits.maxQueuedBytesPerPeer));
    else if (now - session.connectedAt > limits.signInTimeoutMs / 1000.0 && service_.UserOf(id).empty())
      late.emplace_back(id, fmt::format("did not sign in within {} ms", limits.signInTimeoutMs));
  }
  for (const auto& [id, reason] : slow) Drop(id, wire::RATE_LIMITED, reason);
  for (const auto& [id, reason] : late) {
    service_.Disconnected(id);
    Close(id, wire::NOT_AUTHENTICATED, reason);
  }
  for (const auto& [id, reason] : gone) {
    enet_peer_reset(sessions_.at(id).peer);
    Forget(id);
  }
}

void RoomServer::Drop(PeerId id, wire::ErrorCode code, const std::string& reason) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  LogError("server event=dropped peer={} address={} user={} code={} reason=\"{}\"", id, it->second.address,
           service_.UserOf(id), wire::ErrorCode_Name(code), reason);
  metrics_.CountDroppedPeer();
  service_.Disconnected(id);
  // Its queue is what is too long, so the goodbye goes out at once, without waiting in it.
  ENetPeer* peer = it->second.peer;
  Forget(id);
  enet_peer_disconnect_now(peer, static_cast<uint32_t>(code));
}

}  // namespace ef::net
