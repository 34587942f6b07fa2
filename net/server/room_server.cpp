/*
 * Runs the ENet side of one worker: it opens the listening sockets, turns ENet events into
 * sessions and decoded messages for the service, and sends the service's answers. Start comes
 * first, then Poll is called repeatedly; each Poll waits, handles events and flushes what was
 * queued. A session is keyed by a number stored in the ENet peer. Closing has two steps: Close
 * sends the reason and marks the session, and Forget drops it once ENet reports the disconnect. In
 * between, the session neither receives nor is heard.
 */
#include "net/server/room_server.hpp"

#include <fmt/format.h>
#include <poll.h>

#include <chrono>

#include "engine/core/log.hpp"
#include "net/proto/protocol_version.hpp"
#include "net/server/message_decoder.hpp"

namespace ef::net {
namespace {

std::string AddressText(const ENetAddress& address) {
  // Prefilled so that the log text stays readable if ENet cannot convert the address.
  char ip[64] = "?";
  enet_address_get_host_ip(&address, ip, sizeof ip);
  return fmt::format("{}:{}", ip, address.port);
}

constexpr int kSocketBufferBytes = 4 << 20;

// The data field holds the id itself, not a pointer to something, so there is nothing to free.
PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }

}  // namespace

// For a worker that uses state owned elsewhere. ownShared_ stays empty, so Start neither opens
// that state nor logs the listening line.
RoomServer::RoomServer(ServerConfig config, NodeShared& shared, uint32_t worker)
    : config_(std::move(config)),
      shared_(shared),
      worker_(worker),
      service_(config_, shared_, worker_, *this),
      guard_(config_.limits, shared_.connections()) {}

// For a server on its own: it creates the shared state, opens it in Start and counts as worker 0.
RoomServer::RoomServer(ServerConfig config)
    : config_(std::move(config)),
      ownShared_(std::make_unique<NodeShared>(config_)),
      shared_(*ownShared_),
      worker_(0),
      service_(config_, shared_, worker_, *this),
      guard_(config_.limits, shared_.connections()) {}

// Sessions point at peers inside these hosts. Destroying a host tells the players nothing;
// Shutdown does that beforehand.
RoomServer::~RoomServer() {
  for (ENetHost* host : hosts_) enet_host_destroy(host);
}

std::string RoomServer::Start() {
  SilenceProtobufLogs();
  if (enet_initialize() != 0) return "ENet could not be initialised";
  // Opened before a socket is bound, so a failure here leaves no port taken.
  if (ownShared_)
    if (auto error = ownShared_->Open(); !error.empty()) return error;
  for (const ListenAddress& listen : config_.listen) {
    ENetAddress address{};
    if (enet_address_set_host(&address, listen.host.c_str()) != 0)
      return fmt::format("listen address \"{}\" cannot be resolved", listen.host);
    address.port = listen.port;
    // The two zeros leave incoming and outgoing bandwidth unlimited.
    ENetHost* host = enet_host_create(&address, config_.peersPerHost, wire::kChannelCount, 0, 0);
    if (!host) return fmt::format("cannot listen on {}:{} (in use?)", listen.host, listen.port);
    // Room for a few milliseconds of a busy region's datagrams while a turn runs
    // long; the kernel caps it at net.core.rmem_max / wmem_max.
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    // Bounds what ENet reassembles; the decoder refuses, and logs, anything over the limit.
    host->maximumPacketSize = 2 * config_.limits.maxMessageBytes + 1024;
    // ENet stores a plain function pointer, so Intercept gets no server object from the call.
    host->intercept = &RoomServer::Intercept;
    batch_.Add(host->socket);
    hosts_.push_back(host);
    handshakes_.emplace_back(host->peerCount);
  }
  std::vector<Endpoint> endpoints;
  std::string ports;
  // Index i fits both lists because a listen address that fails ends Start before this point.
  for (size_t i = 0; i < hosts_.size(); ++i) {
    const std::string& host = config_.listen[i].host;
    // A server listening on every address does not know which one a player reached:
    // an empty host tells the client to keep the address it used, with the worker's port.
    const bool wildcard = host == "0.0.0.0" || host == "::";
    const std::string reached = !config_.publicHost.empty() ? config_.publicHost : wildcard ? "" : host;
    // The port is asked from the socket, so a configured port 0 is published as the one the system
    // chose.
    endpoints.push_back({reached, Ports()[i]});
    ports += fmt::format("{}{}", ports.empty() ? "" : ",", Ports()[i]);
  }
  // Announced only after every socket is bound, so the directory is not given a port that failed
  // to open.
  shared_.directory().AddWorker(worker_, endpoints);
  if (ownShared_)
    Log("server event=listening region={} ports={} data={}", config_.region, ports, config_.dataDir.string());
  return "";
}

std::vector<uint16_t> RoomServer::Ports() const {
  std::vector<uint16_t> ports;
  for (ENetHost* host : hosts_) {
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    ports.push_back(bound.port);
  }
  return ports;
}

double RoomServer::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RoomServer::Poll(int timeoutMs) {
  std::vector<pollfd> fds;
  for (ENetHost* host : hosts_) fds.push_back(pollfd{host->socket, POLLIN, 0});
  // The wait is timed apart from the work after it. poll serves only to sleep until something
  // arrives: its result is not read, and every host is serviced below.
  const auto waitFrom = std::chrono::steady_clock::now();
  ::poll(fds.data(), fds.size(), batch_.Pending() ? 0 : timeoutMs);
  metrics_.CountWait(std::chrono::steady_clock::now() - waitFrom);
  // What ENet sends in this turn goes out in one batch per socket at its end.
  DatagramBatch::Turn turn(batch_);
  // Names this server while ENet may call Intercept, and is cleared once the hosts have been read.
  screening_ = this;
  for (ENetHost* host : hosts_) {
    // A service call walks every peer slot of the host twice and reads up to
    // 256 datagrams; the walks, not the messages, are most of a busy turn's
    // work. So the host is called again only when that read may have left
    // datagrams in the socket; the flush below sends the answers.
    ENetEvent event;
    do {
      // Reset before each service call, so the loop condition judges that read alone: a full 256
      // means call again, 40 means the socket was emptied.
      datagramsRead_ = 0;
      if (enet_host_service(host, &event, 0) <= 0) break;
      // enet_host_check_events hands out events already queued without touching the socket, so
      // they are used up before the next costly service call.
      do Dispatch(event);
      while (enet_host_check_events(host, &event) > 0);
    } while (datagramsRead_ >= kDatagramsPerRead);
  }
  screening_ = nullptr;
  RefuseOversized();
  Sweep(Now());
  // The service's queued answers must reach ENet before the hosts are flushed, and both must
  // happen before the batch turn ends with this scope.
  service_.Flush();
  for (ENetHost* host : hosts_) enet_host_flush(host);
}

void RoomServer::Dispatch(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      OnConnect(event.peer, event.data);
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      OnReceive(event.peer, event.packet);
      // ENet passes ownership of the packet with the event. Freeing it here covers each early
      // return in OnReceive.
      enet_packet_destroy(event.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      OnDisconnect(event.peer);
      break;
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

void RoomServer::OnConnect(ENetPeer* peer, uint32_t data) {
  // A fresh number for each connection: ENet reuses its peer slots, and the slot alone could not
  // tell a new player from the one before.
  const PeerId id = nextPeer_++;
  peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
  // The 0 keeps ENet's default for the first argument. A peerTimeoutMs of 10000 gives a minimum of
  // 5000 and a maximum of 10000; 3000 gives 3000 for both.
  enet_peer_timeout(peer, 0, std::min<uint32_t>(config_.peerTimeoutMs, 5000), config_.peerTimeoutMs);
  // ENet's throttle drops unreliable packets whenever a round trip comes back
  // longer than the last ones. The unreliable channel is movement, a few kilobytes
  // a second per player, and a busy turn's jitter is no congestion: every sample
  // goes out. (Set once connected: the handshake checks both ends kept its values.)
  peer->packetThrottleDeceleration = 0;
  const ServerLimits& limits = config_.limits;
  const double now = Now();
  Session session{peer,
                  AddressText(peer->address),
                  peer->address.host,
                  TokenBucket(limits.callsPerSecond, limits.callBurst),
                  TokenBucket(limits.movementPerSecond, limits.movementBurst),
                  now};
  const AddressGuard::Verdict verdict = guard_.Connect(session.ip, now);
  // Stored before either refusal, because Reject finds the peer through its session. It also means
  // that each guard Connect is matched by the Disconnect in Forget, for refused peers too.
  sessions_.emplace(id, std::move(session));
  // Checked before the guard's verdict, so a client with the wrong protocol hears that reason
  // first. The service learns of a peer only when both checks pass.
  if (data != wire::kProtocolVersion)
    return Reject(id, wire::PROTOCOL_MISMATCH,
                  fmt::format("protocol {}, the server speaks {}", data, wire::kProtocolVersion));
  if (verdict.code != wire::ERROR_NONE) return Reject(id, verdict.code, verdict.reason);
  service_.Connected(id, AddressGuard::Text(peer->address.host));
}

void RoomServer::OnReceive(ENetPeer* peer, ENetPacket* packet) {
  const PeerId id = IdOf(peer);
  auto it = sessions_.find(id);
  // A closing peer can go on sending until the disconnect completes; its messages are dropped
  // before they are counted or decoded.
  if (it == sessions_.end() || it->second.closing) return;
  metrics_.CountIn(packet->dataLength);
  DecodedMessage decoded = DecodeClientMessage(packet->data, packet->dataLength, config_.limits);
  if (!decoded.ok()) {
    // The service is told now, because Reject marks the session as closing and OnDisconnect then
    // leaves this call out.
    service_.Disconnected(id);
    return Reject(id, wire::MALFORMED_MESSAGE, decoded.error);
  }
  const bool movement = decoded.message.has_movement();
  const double now = Now();
  // Movement has a bucket of its own, so frequent samples do not use up the allowance for calls.
  TokenBucket& bucket = movement ? it->second.movement : it->second.calls;
  // The connection's own bucket comes first. A message refused there takes nothing from the budget
  // that players behind the same address share.
  const char* overRate = nullptr;
  if (!bucket.Take(now))
    overRate = movement ? "movement rate above the limit" : "call rate above the limit";
  else if (!guard_.TakeMessage(it->second.ip, movement, now))
    overRate = movement ? "movement rate of this address above the limit"
                        : "call rate of this address above the limit";
  if (overRate) {
    service_.Disconnected(id);
    return Reject(id, wire::RATE_LIMITED, overRate);
  }
  service_.Handle(id, decoded.message);
}

void RoomServer::OnDisconnect(ENetPeer* peer) {
  const PeerId id = IdOf(peer);
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  // A session already closing was logged when it was closed, so only a departure the server did
  // not start is logged and reported here.
  if (!it->second.closing) {
    Log("server event=left peer={} address={} user={}", id, it->second.address, service_.UserOf(id));
    service_.Disconnected(id);
  }
  Forget(id);
}

void RoomServer::Forget(PeerId id) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  guard_.Disconnect(it->second.ip);
  // Clears the id from the slot, so a late event on this peer no longer leads to the session.
  it->second.peer->data = nullptr;
  sessions_.erase(it);
}

// Logs the refusal as an error and leaves the rest to Close, whose own log line skips the codes
// rejected in this file.
void RoomServer::Reject(PeerId id, wire::ErrorCode code, const std::string& reason) {
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  LogError("server event=refused peer={} address={} code={} reason=\"{}\"", id, it->second.address,
           wire::ErrorCode_Name(code), reason);
  Close(id, code, reason);
}

void RoomServer::Close(PeerId id, wire::ErrorCode code, const std::string& reason) {
  auto it = sessions_.find(id);
  // Makes a second Close harmless: the player gets one reason and one disconnect.
  if (it == sessions_.end() || it->second.closing) return;
  if (code != wire::MALFORMED_MESSAGE && code != wire::PROTOCOL_MISMATCH && code != wire::RATE_LIMITED &&
      code != wire::TOO_MANY_CONNECTIONS && code != wire::SERVER_SHUTDOWN)
    Log("server event=closed peer={} address={} code={} reason=\"{}\"", id, it->second.address,
        wire::ErrorCode_Name(code), reason);
  wire::ServerMessage closing;
  closing.mutable_closing()->set_code(code);
  closing.mutable_closing()->set_message(reason);
  closing.mutable_closing()->set_server_protocol(wire::kProtocolVersion);
  // Must come before the closing mark, because Send skips sessions that carry it and the reason
  // would never go out.
  Send({id}, closing, wire::kReliableChannel);
  it->second.closing = true;
  it->second.closingAt = Now();
  // Waits until queued packets have gone out, so the reason arrives before the disconnect. The
  // code travels with it as ENet's disconnect data.
  enet_peer_disconnect_later(it->second.peer, static_cast<uint32_t>(code));
}

void RoomServer::Send(const std::vector<PeerId>& peers, const wire::ServerMessage& message, uint8_t channel) {
  if (peers.empty()) return;
  // Serialised once. The recipients share a single reference-counted packet, so a larger room
  // costs no further copies of the bytes.
  const std::string bytes = message.SerializeAsString();
  const uint32_t flags = channel == wire::kReliableChannel ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  size_t sent = 0;
  for (PeerId id : peers) {
    auto it = sessions_.find(id);
    if (it == sessions_.end() || it->second.closing) continue;
    if (enet_peer_send(it->second.peer, channel, packet) == 0) ++sent;
  }
  // Each successful enet_peer_send takes a reference, and ENet frees the packet after the last
  // one. If no peer took it, it still belongs to this method.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
  // Uses the length of the string, since the packet may be gone by now.
  metrics_.CountOut(sent, bytes.size());
}

std::string RoomServer::MetricsLine() {
  return fmt::format("server event=metrics worker={} ", worker_) +
         metrics_.Line(service_.PlayerCount(), service_.RoomCount(), sessions_.size());
}

void RoomServer::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  Log("server event=shutdown connections={}", sessions_.size());
  // The ids are copied so that closing does not happen while walking the session map.
  std::vector<PeerId> ids;
  for (const auto& [id, session] : sessions_) ids.push_back(id);
  for (PeerId id : ids) Close(id, wire::SERVER_SHUTDOWN, "the server is shutting down");
  // Polling goes on for up to a second so that the goodbyes leave and the disconnects come back.
  // Each disconnect removes its session, which ends the wait early once none are left.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (!sessions_.empty() && std::chrono::steady_clock::now() < deadline) Poll(10);
}

}  // namespace ef::net
