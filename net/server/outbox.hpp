#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/proto/wire.pb.h"
#include "net/server/room.hpp"

namespace ef::net {

// Where the room service's answers go: the ENet transport in the server, a
// recorder in tests of the rules alone.
class Outbox {
 public:
  virtual ~Outbox() = default;
  // One encoding, sent to every peer listed, on the reliable or the movement channel.
  virtual void Send(const std::vector<PeerId>& peers, const wire::ServerMessage& message,
                    uint8_t channel) = 0;
  // Tells the peer why and ends its connection; the service has already let it go.
  virtual void Close(PeerId peer, wire::ErrorCode code, const std::string& reason) = 0;

  void Send(PeerId peer, const wire::ServerMessage& message, uint8_t channel = 0) {
    Send(std::vector<PeerId>{peer}, message, channel);
  }

  // Tells the peer that one of its operations was refused, and why.
  void SendFailure(PeerId peer, wire::OperationFailed::Operation op, wire::ErrorCode code,
                   const std::string& message) {
    wire::ServerMessage out;
    auto* failed = out.mutable_operation_failed();
    failed->set_operation(op);
    failed->set_code(code);
    failed->set_message(message);
    Send(peer, out);
  }
};

}  // namespace ef::net
