#pragma once

#include <string>

#include "net/client/net_types.hpp"

namespace ef {

// What the lobby chat and the in-level chat share: who really sent the running
// call, and what the sender is told when the server turns a line away.
namespace chat {

// Longest line the chat inputs take; the server has its own, real limit.
inline constexpr int kMaxCharacters = 120;

// The room member the server stamped as the sender of the call being handled, or
// null outside a call handler or when that member is no longer in the room. Chat
// shows this member's nickname and element, never those named in the arguments.
const net::Player* SenderOfRunningCall();

// The English notice for a refused chat line or expression (translate it to show),
// or "" when the failure is not about one.
std::string RefusalNotice(wire::OperationFailed::Operation operation, net::ErrorCode code,
                          const std::string& message);

}  // namespace chat
}  // namespace ef
