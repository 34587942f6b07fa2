/*
 * Splits a requested name at its first slash into the listed part and the password, after refusing
 * control characters.
 */
#include "net/server/room_name.hpp"

namespace ef::net {

RoomName ParseRoomName(const std::string& requested) {
  RoomName out;
  // Read as unsigned, so UTF-8 bytes above 0x7f do not turn negative and count as control
  // characters.
  for (unsigned char c : requested)
    if (c < 0x20 || c == 0x7f) {
      out.error = "room name with a control character";
      return out;
    }
  const size_t slash = requested.find('/');
  if (slash == std::string::npos) {
    out.listed = requested;
    if (requested.empty()) out.error = "empty room name";
    return out;
  }
  out.locked = true;
  // The slash stays in the listed part: "den/a/b" is listed as "den/" with the password "a/b", and
  // stays distinct from a public "den".
  out.listed = requested.substr(0, slash + 1);
  out.password = requested.substr(slash + 1);
  if (slash == 0) out.error = "room name with nothing before \"/\"";
  return out;
}

}  // namespace ef::net
