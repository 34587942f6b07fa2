/*
 * Measures round trips to several regions over one ENet host, with a connection per region. Start
 * opens the connections, Service is called repeatedly until it returns true, and Best must be
 * asked before Stop, which clears the results. A connect event sends the first ping and a reply
 * the next, so the pings of one region follow each other while the regions run side by side.
 */
#include "net/client/region_pinger.hpp"

#include "engine/core/log.hpp"
#include "net/client/packet.hpp"
#include "net/proto/protocol_version.hpp"
#include "net/proto/wire.pb.h"

namespace ef::net {

void RegionPinger::Start(const std::vector<Region>& regions, int pingsPerRegion, int timeoutMs) {
  Stop();
  enet_initialize();
  pingsPerRegion_ = pingsPerRegion;
  deadline_ = Clock::now() + std::chrono::milliseconds(timeoutMs);
  host_ = enet_host_create(nullptr, regions.size(), wire::kChannelCount, 0, 0);
  if (!host_) {
    LogError("network: no socket for pinging the regions");
    return;
  }
  for (const Region& region : regions) {
    ENetAddress address{};
    if (enet_address_set_host(&address, region.host.c_str()) != 0) {
      LogError("network: region \"{}\": host \"{}\" cannot be resolved", region.code, region.host);
      // A region skipped here has no probe, so it neither delays Service nor can be picked by
      // Best.
      continue;
    }
    address.port = region.port;
    Probe probe;
    probe.code = region.code;
    probe.peer = enet_host_connect(host_, &address, wire::kChannelCount, wire::kProtocolVersion);
    if (probe.peer) probes_.push_back(probe);
  }
}

void RegionPinger::SendPing(Probe& probe) {
  wire::ClientMessage message;
  message.mutable_ping();
  const std::string bytes = message.SerializeAsString();
  probe.sent = Clock::now();
  SendPacket(probe.peer, wire::kReliableChannel, bytes, ENET_PACKET_FLAG_RELIABLE);
}

bool RegionPinger::Service() {
  if (!host_) return true;
  ENetEvent event;
  while (enet_host_service(host_, &event, 0) > 0) {
    for (Probe& probe : probes_) {
      if (probe.peer != event.peer) continue;
      if (event.type == ENET_EVENT_TYPE_CONNECT) SendPing(probe);
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - probe.sent).count();
        probe.bestMs = std::min(probe.bestMs, ms);
        // With 3 pings per region, the first and second replies send another and the third ends
        // the series.
        if (++probe.answered < pingsPerRegion_) SendPing(probe);
      }
    }
    // Freed outside the probe loop, so once per packet, even when no probe matches the peer.
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }
  enet_host_flush(host_);
  // Without probes this stays true and the pinging ends at once; a region that never answers keeps
  // it false until the deadline.
  bool all = true;
  for (const Probe& probe : probes_) all = all && probe.answered >= pingsPerRegion_;
  return all || Clock::now() >= deadline_;
}

std::string RegionPinger::Best() const {
  const Probe* best = nullptr;
  // A region that answered only some of its pings still competes, and on a tie the earlier one
  // stays.
  for (const Probe& probe : probes_)
    if (probe.answered > 0 && (!best || probe.bestMs < best->bestMs)) best = &probe;
  return best ? best->code : "";
}

// Start and the destructor call this too, so it does nothing without a host. The probes go with
// the host because it owns their peers.
void RegionPinger::Stop() {
  if (!host_) return;
  for (Probe& probe : probes_) enet_peer_disconnect_now(probe.peer, 0);
  enet_host_flush(host_);
  enet_host_destroy(host_);
  host_ = nullptr;
  probes_.clear();
}

}  // namespace ef::net
