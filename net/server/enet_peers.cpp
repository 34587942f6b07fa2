/*
 * Looks into ENet's wire format and peer state without changing either. PeekDatagram walks the
 * commands of a raw datagram by their sizes, so it can tell the target peer and the largest
 * message before ENet has parsed anything. IsHalfOpen and QueuedBytes read the state and command
 * lists of a peer ENet already holds.
 */
#include "net/server/enet_peers.hpp"

#include <algorithm>
#include <cstring>

namespace ef::net {

DatagramPeek PeekDatagram(const uint8_t* data, size_t length) {
  DatagramPeek peek;
  if (length < offsetof(ENetProtocolHeader, sentTime)) return peek;
  uint16_t word = 0;
  std::memcpy(&word, data, sizeof word);
  word = ENET_NET_TO_HOST_16(word);
  const uint16_t flags = word & ENET_PROTOCOL_HEADER_FLAG_MASK;
  // The first word packs flags, session and peer slot: 0x8005 has the sent-time flag and slot 5,
  // so its commands start at byte 4; 0x0005 has no sent time and they start at byte 2.
  peek.peerId = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  // The server has no decompressor, so ENet drops compressed datagrams unread.
  if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return peek;
  size_t at = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader)
                                                            : offsetof(ENetProtocolHeader, sentTime);
  while (at + sizeof(ENetProtocolCommandHeader) <= length) {
    const uint8_t number = data[at] & ENET_PROTOCOL_COMMAND_MASK;
    if (number == ENET_PROTOCOL_COMMAND_NONE || number >= ENET_PROTOCOL_COMMAND_COUNT) break;
    const size_t size = enet_protocol_command_size(number);
    if (at + size > length) break;
    ENetProtocol command;
    // Copied because the bytes may not be aligned for the struct; only the members of this
    // command's own type are filled.
    std::memcpy(&command, data + at, size);
    size_t payload = 0, message = 0;
    switch (number) {
      case ENET_PROTOCOL_COMMAND_CONNECT:
        peek.connect = peek.peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID;
        break;
      case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        payload = message = ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
        payload = message = ENET_NET_TO_HOST_16(command.sendUnreliable.dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        payload = message = ENET_NET_TO_HOST_16(command.sendUnsequenced.dataLength);
        break;
      case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
      case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
        // Only this part's bytes follow the header, while the message counts whole: a 1300-byte
        // part of a 3000-byte message advances by 1300 and reports 3000.
        payload = ENET_NET_TO_HOST_16(command.sendFragment.dataLength);
        message = ENET_NET_TO_HOST_32(command.sendFragment.totalLength);
        break;
      default:
        break;
    }
    peek.largestMessage = std::max(peek.largestMessage, message);
    at += size + payload;
  }
  return peek;
}

bool IsHalfOpen(const ENetPeer& peer) { return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT; }

size_t QueuedBytes(ENetPeer& peer, size_t stopAt) {
  size_t total = 0;
  for (ENetList* list : {&peer.outgoingCommands, &peer.sentReliableCommands, &peer.sentUnreliableCommands}) {
    for (ENetListIterator it = enet_list_begin(list); it != enet_list_end(list); it = enet_list_next(it)) {
      total += reinterpret_cast<const ENetOutgoingCommand*>(it)->fragmentLength;
      // The result is exact only up to stopAt: with a limit of 1000 and three commands of 600
      // bytes it returns 1200.
      if (total > stopAt) return total;
    }
  }
  return total;
}

}  // namespace ef::net
