#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <string>

namespace ef::net {

// Queues the bytes to the peer as one packet. ENet takes the packet only when it
// accepts the send; a refused one (a peer no longer connected, bytes over the
// host's packet limit) is freed here. False when refused.
bool SendPacket(ENetPeer* peer, uint8_t channel, const std::string& bytes, uint32_t flags);

}  // namespace ef::net
