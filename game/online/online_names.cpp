/*
 * Checks the names and passwords a player types, and puts service errors into sentences for the
 * player. The three checks differ only in their limit and their message for text that is too long,
 * and share Check for the rest. The two error functions pick a fixed sentence by code or cause;
 * where none fits they use the server's own words, or a general sentence if it sent none.
 */
#include "game/online/online_names.hpp"

namespace ef::names {
namespace {

bool HasForbiddenCharacter(const std::string& text) {
  // The bytes are read as unsigned: as signed chars, those of an accented letter would be negative
  // and pass for control characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '@') return true;
  return false;
}

// Invalid UTF-8 would reach the other player's screen as garbage: refused too.
bool IsValidUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    // The lead byte tells how many bytes must follow: 0xc3 gives 1, a stray 0xa9 gives -1. A text
    // of 0xc3 alone fails the next test, as 0 + 1 reaches its size of 1.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
    i += extra + 1;
  }
  return true;
}

// Empty text passes, as does text of exactly `max` characters. The encoding is tested before the
// count, which relies on well-formed sequences.
std::string Check(const std::string& text, int max, const char* tooLong) {
  if (HasForbiddenCharacter(text) || !IsValidUtf8(text))
    return "Names cannot hold \"@\", \"/\" or control characters.";
  if (CharacterCount(text) > max) return tooLong;
  return "";
}

}  // namespace

int CharacterCount(const std::string& text) {
  int count = 0;
  // Bytes of the form 10xxxxxx continue a character and are skipped: 0xc3 0xa9 is one accented
  // letter and counts once.
  for (unsigned char c : text)
    if ((c >> 6) != 0x2) ++count;
  return count;
}

std::string CheckNickname(const std::string& text) {
  return Check(text, kNicknameMax, "A nickname has at most 16 characters.");
}

std::string CheckRoomName(const std::string& text) {
  return Check(text, kRoomNameMax, "A room name has at most 24 characters.");
}

std::string CheckPassword(const std::string& text) {
  return Check(text, kPasswordMax, "A password has at most 16 characters.");
}

std::string RoomRefusal(net::ErrorCode code, const std::string& serverMessage) {
  switch (code) {
    case wire::ROOM_NAME_TAKEN:
      return "A room with this name already exists.";
    case wire::ROOM_NOT_FOUND:
      return "This room no longer exists.";
    case wire::ROOM_FULL:
      return "This room is full.";
    case wire::ROOM_CLOSED:
      return "This room is closed.";
    case wire::WRONG_PASSWORD:
      return "Wrong password";
    case wire::PASSWORD_BACKOFF:
      return "Too many wrong passwords: wait a little, then try again.";
    case wire::NO_MATCH_FOUND:
      return "No room is free right now.";
    default:
      return serverMessage.empty() ? "The room could not be joined." : serverMessage;
  }
}

std::string DisconnectReason(const net::DisconnectInfo& info) {
  switch (info.cause) {
    case net::DisconnectCause::None:
    case net::DisconnectCause::ClientRequest:
      return "";
    case net::DisconnectCause::ServerUnreachable:
      return "The server did not answer.";
    case net::DisconnectCause::ConnectionLost:
      return "The connection to the server was lost.";
    case net::DisconnectCause::NoRegion:
      return "This region is not in the region list.";
    case net::DisconnectCause::ClosedByServer:
      break;
  }
  // The server's own words say what is wrong (the protocol versions, a name refused).
  if (info.code == wire::SERVER_SHUTDOWN) return "The server is shutting down.";
  return info.message.empty() ? "The server closed the connection." : info.message;
}

}  // namespace ef::names
