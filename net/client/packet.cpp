/*
 * Hands bytes to an ENet peer as a packet that has one owner at each step.
 */
#include "net/client/packet.hpp"

namespace ef::net {

bool SendPacket(ENetPeer* peer, uint8_t channel, const std::string& bytes, uint32_t flags) {
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (!packet) return false;
  // ENet owns the packet from here and frees it itself.
  if (enet_peer_send(peer, channel, packet) == 0) return true;
  enet_packet_destroy(packet);
  return false;
}

}  // namespace ef::net
