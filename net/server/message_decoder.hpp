#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/proto/wire.pb.h"
#include "net/server/server_config.hpp"

namespace ef::net {

// A client's bytes as one checked message, or why they are not one. Checks
// what can be checked without state: size, schema, a known kind, string
// lengths, list sizes and finite numbers. Rules that need the server's state
// (who is host, which room exists) belong to the room service.
struct DecodedMessage {
  wire::ClientMessage message;
  std::string error;  // empty when the message is usable
  bool ok() const { return error.empty(); }
};

DecodedMessage DecodeClientMessage(const uint8_t* data, size_t size, const ServerLimits& limits);

// protobuf prints its own parse complaints on stderr; the server logs its own
// reason for every refused message instead.
void SilenceProtobufLogs();

}  // namespace ef::net
