#pragma once

#include <cstdint>

namespace ef::wire {

// Raised whenever a message changes meaning; both sides refuse another version.
inline constexpr uint32_t kProtocolVersion = 1;

// ENet channels: everything the game defines travels reliable and ordered, so
// calls from one device arrive in the order sent; only movement samples take the
// unreliable sequenced channel, where a late sample is worth nothing.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kMovementChannel = 1;
inline constexpr uint8_t kChannelCount = 2;

}  // namespace ef::wire
