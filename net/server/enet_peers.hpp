#pragma once

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>

namespace ef::net {

// What the server needs to know of a datagram before ENet handles it.
struct DatagramPeek {
  uint16_t peerId = ENET_PROTOCOL_MAXIMUM_PEER_ID;  // the receiving peer slot; the maximum before a handshake
  bool connect = false;                             // the first datagram of a new handshake
  size_t largestMessage = 0;                        // whole size of the largest message it carries a part of
};

// Reads the ENet headers of a received datagram; stops at the first command it cannot read.
DatagramPeek PeekDatagram(const uint8_t* data, size_t length);

// A handshake ENet has started but that has not become a connection yet.
bool IsHalfOpen(const ENetPeer& peer);

// Bytes queued or in flight to a peer; counting stops once past stopAt.
size_t QueuedBytes(ENetPeer& peer, size_t stopAt);

}  // namespace ef::net
