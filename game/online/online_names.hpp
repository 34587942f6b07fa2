#pragma once

#include <string>

#include "net/client/net_types.hpp"

namespace ef {

// What a player may type as a nickname, a room name or a room password. "/" splits a
// room name from its password on the wire and "@" marks an invitation room, so
// neither may be typed; control characters never reach the server either.
namespace names {

inline constexpr int kNicknameMax = 16;
inline constexpr int kRoomNameMax = 24;
inline constexpr int kPasswordMax = 16;

// Characters, not bytes: a UTF-8 sequence counts once.
int CharacterCount(const std::string& text);
// "" when `text` may be used; otherwise the message (in English, before translation)
// that tells the player why not.
std::string CheckNickname(const std::string& text);
std::string CheckRoomName(const std::string& text);
std::string CheckPassword(const std::string& text);

// Why the service refused to create or join a room, for the player.
std::string RoomRefusal(net::ErrorCode code, const std::string& serverMessage);
// Why the connection ended, for the connect panel; "" when the player asked for it.
std::string DisconnectReason(const net::DisconnectInfo& info);

}  // namespace names
}  // namespace ef
