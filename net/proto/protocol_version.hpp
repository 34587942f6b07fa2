#pragma once

#include <cstdint>

namespace ef::wire {

// Raised whenever a message changes meaning; both sides refuse another version.
// 2: networked objects (instantiation, destruction, state streams, view ownership
// by id) and scene synchronisation; a room join now carries the room's level.
// 3: devices sign in by signing the server's nonce with their key pair
// (sign_in.hpp) instead of sending a secret.
// 4: a room operation may be answered with a redirect to the worker or node
// that serves the room.
inline constexpr uint32_t kProtocolVersion = 4;

// Scene objects take view ids below this; actor n's instantiated objects take
// n * kViewsPerActor + 1 up to (n + 1) * kViewsPerActor - 1.
inline constexpr uint32_t kViewsPerActor = 1000;

// The actor that owns an instantiated object's view id; 0 for a scene object's.
inline constexpr int ViewOwner(uint32_t viewId) { return static_cast<int>(viewId / kViewsPerActor); }

// The actor that controls the object with this view id now: its creator, or the
// room host for a scene object.
inline constexpr int ViewController(uint32_t viewId, int hostActor) {
  const int owner = ViewOwner(viewId);
  return owner == 0 ? hostActor : owner;
}

// ENet channels: everything the game defines travels reliable and ordered, so
// calls from one device arrive in the order sent; only movement samples take the
// unreliable sequenced channel, where a late sample is worth nothing.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kMovementChannel = 1;
inline constexpr uint8_t kChannelCount = 2;

}  // namespace ef::wire
