/*
 * Turns the raw bytes of one client packet into a protobuf message, or into a text that tells why
 * it was refused. DecodeClientMessage checks the size, parses, then hands the message to
 * CheckFields, which picks the checks by the kind that is set. The helpers share one convention:
 * an empty string means the value passed, and the first failure found is returned up unchanged.
 * Nothing here keeps state between calls, so the limits passed in decide the outcome.
 */
#include "net/server/message_decoder.hpp"

#include <fmt/format.h>
#include <google/protobuf/stubs/logging.h>

#include <cmath>

#include "net/proto/sign_in.hpp"
#include "net/proto/catalogue_name.hpp"

namespace ef::net {
namespace {

using wire::ClientMessage;

// The limit is in bytes, not characters, and is inclusive: with a limit of 32, a value of 32 bytes
// passes and one of 33 is refused. An empty value passes too, so callers that need one test for it
// themselves.
std::string CheckLength(const std::string& value, size_t limit, const char* field) {
  if (value.size() <= limit) return "";
  return fmt::format("{} is {} bytes, the limit is {}", field, value.size(), limit);
}

template <typename List>
std::string CheckList(const List& list, size_t count, size_t length, const char* field) {
  // The count is tested before the entries, so an overlong list is refused without walking it.
  if (static_cast<size_t>(list.size()) > count)
    return fmt::format("{} holds {} entries, the limit is {}", field, list.size(), count);
  for (const auto& entry : list)
    if (auto error = CheckLength(entry, length, field); !error.empty()) return error;
  return "";
}

template <typename List>
std::string CheckValues(const List& values, const ServerLimits& limits, const char* what) {
  if (static_cast<size_t>(values.size()) > limits.maxArguments)
    return fmt::format("{} holds {} values, the limit is {}", what, values.size(), limits.maxArguments);
  for (const auto& value : values) {
    // An argument can parse with none of its value cases set, which would leave a receiver nothing
    // to read.
    if (value.value_case() == wire::Argument::VALUE_NOT_SET)
      return fmt::format("{} value without a value", what);
    // For an argument of another case string_value() gives the empty default, so the length test
    // passes for numbers and the like.
    if (auto error = CheckLength(value.string_value(), limits.maxStringBytes, what); !error.empty())
      return error;
  }
  return "";
}

std::string CheckCall(const wire::Call& call, const ServerLimits& limits) {
  if (call.method().empty()) return "call without a method name";
  if (auto error = CheckLength(call.method(), limits.maxStringBytes, "call method"); !error.empty())
    return error;
  if (auto error = CheckValues(call.arguments(), limits, "call"); !error.empty()) return error;
  // Enum fields can carry numbers the schema has no name for, so parsing alone does not prove that
  // the target is a known one.
  if (!wire::Target_IsValid(call.target())) return "call with an unknown target";
  return "";
}

// Refuses NaN and both infinities; a single one would spread through any arithmetic done with it
// later. Finite values pass whatever their size.
std::string CheckFinite(std::initializer_list<float> values, const char* what) {
  for (float v : values)
    if (!std::isfinite(v)) return fmt::format("{} with a value that is not a finite number", what);
  return "";
}

// Names that become paths on the other devices: catalogue names only, so that
// "../../x" never reaches a file lookup.
std::string CheckInstantiate(const wire::Instantiate& m) {
  if (m.template_name().empty()) return "instantiation without a template name";
  if (!wire::IsTemplateName(m.template_name()))
    return "instantiation whose template name is not letters, digits, '_', '-' and '/'";
  // The object name is optional, so it is tested only when present, while the template name above
  // is required.
  if (!m.object_name().empty() && !wire::IsCatalogueName(m.object_name()))
    return "instantiation whose object name is not letters, digits, '_' and '-'";
  return CheckFinite({m.x(), m.y(), m.z()}, "instantiation");
}

std::string CheckLevelName(const std::string& name) {
  if (name.empty()) return "level load without a name";
  if (!wire::IsCatalogueName(name)) return "level load whose name is not letters, digits, '_' and '-'";
  return "";
}

// A new message kind that carries strings, lists or floats needs its own case here; without one it
// falls to the default and passes with no field checked.
std::string CheckFields(const ClientMessage& m, const ServerLimits& limits) {
  // The upper bound for one user id, whether the sender's own, an expected user's or a friend's.
  const size_t hex = 64;
  switch (m.kind_case()) {
    case ClientMessage::kAuthenticate: {
      const auto& a = m.authenticate();
      if (auto e = CheckLength(a.user_id(), hex, "user id"); !e.empty()) return e;
      if (auto e = CheckLength(a.nickname(), limits.maxNicknameBytes, "nickname"); !e.empty()) return e;
      if (auto e = CheckLength(a.public_key(), wire::kPublicKeyBytes, "public key"); !e.empty()) return e;
      return CheckLength(a.signature(), wire::kSignatureBytes, "signature");
    }
    case ClientMessage::kCreateRoom:
      if (auto e = CheckLength(m.create_room().name(), limits.maxRoomNameBytes, "room name"); !e.empty())
        return e;
      return CheckList(m.create_room().expected_users(), limits.maxExpectedUsers, hex, "expected users");
    case ClientMessage::kJoinRoom:
      if (auto e = CheckLength(m.join_room().name(), limits.maxRoomNameBytes, "room name"); !e.empty())
        return e;
      return CheckList(m.join_room().expected_users(), limits.maxExpectedUsers, hex, "expected users");
    case ClientMessage::kJoinOrCreateRoom:
      if (auto e = CheckLength(m.join_or_create_room().name(), limits.maxRoomNameBytes, "room name");
          !e.empty())
        return e;
      return CheckList(m.join_or_create_room().expected_users(), limits.maxExpectedUsers, hex,
                       "expected users");
    case ClientMessage::kFindFriends:
      return CheckList(m.find_friends().user_ids(), limits.maxPresenceIds, hex, "presence ids");
    case ClientMessage::kCall:
      return CheckCall(m.call(), limits);
    case ClientMessage::kMovement: {
      const auto& v = m.movement();
      return CheckFinite({v.x(), v.y(), v.vx(), v.vy(), v.gravity_scale()}, "movement");
    }
    case ClientMessage::kInstantiate:
      return CheckInstantiate(m.instantiate());
    case ClientMessage::kDestroy:
      // Bounds how many ids one message may carry; the ids themselves are not looked at.
      if (static_cast<size_t>(m.destroy().view_ids_size()) > limits.maxDestroyedPerMessage)
        return fmt::format("destroy of {} objects, the limit is {}", m.destroy().view_ids_size(),
                           limits.maxDestroyedPerMessage);
      return "";
    case ClientMessage::kStream:
      return CheckValues(m.stream().values(), limits, "stream");
    case ClientMessage::kLoadLevel:
      return CheckLevelName(m.load_level().name());
    // Bytes can parse and still set no kind, for example when they hold just fields this schema
    // does not know.
    case ClientMessage::KIND_NOT_SET:
      return "message of no known kind";
    default:
      return "";
  }
}

}  // namespace

DecodedMessage DecodeClientMessage(const uint8_t* data, size_t size, const ServerLimits& limits) {
  DecodedMessage out;
  // Tested before parsing, so an oversized packet costs no parse work, and the size stays within
  // the limit when it is narrowed to int below.
  if (size > limits.maxMessageBytes) {
    out.error = fmt::format("message of {} bytes, the limit is {}", size, limits.maxMessageBytes);
    return out;
  }
  if (!out.message.ParseFromArray(data, static_cast<int>(size))) {
    out.error = "bytes that are not a client message";
    return out;
  }
  // The message stays filled in even when a check fails, so callers have to look at ok() before
  // they use it.
  out.error = CheckFields(out.message, limits);
  return out;
}

// The handler is global to the process, so one call quiets protobuf for every thread and every
// user of the library in it.
void SilenceProtobufLogs() {
  google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string&) {});
}

}  // namespace ef::net
