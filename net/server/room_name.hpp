#pragma once

#include <string>

namespace ef::net {

// A requested room name split into the name the lobby lists and the password.
// "name/password" is a locked room listed as "name/" whose password stays on the
// server; a name without "/" is a public room listed as it is.
struct RoomName {
  std::string listed;
  std::string password;
  bool locked = false;
  std::string error;  // why the name cannot name a room; empty when it can
};

RoomName ParseRoomName(const std::string& requested);

}  // namespace ef::net
