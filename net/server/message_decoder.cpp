#include "net/server/message_decoder.hpp"

#include <fmt/format.h>
#include <google/protobuf/stubs/logging.h>

#include <cmath>

namespace ef::net {
namespace {

using wire::ClientMessage;

std::string CheckLength(const std::string& value, size_t limit, const char* field) {
  if (value.size() <= limit) return "";
  return fmt::format("{} is {} bytes, the limit is {}", field, value.size(), limit);
}

template <typename List>
std::string CheckList(const List& list, size_t count, size_t length, const char* field) {
  if (static_cast<size_t>(list.size()) > count)
    return fmt::format("{} holds {} entries, the limit is {}", field, list.size(), count);
  for (const auto& entry : list)
    if (auto error = CheckLength(entry, length, field); !error.empty()) return error;
  return "";
}

std::string CheckCall(const wire::Call& call, const ServerLimits& limits) {
  if (call.method().empty()) return "call without a method name";
  if (auto error = CheckLength(call.method(), limits.maxStringBytes, "call method"); !error.empty())
    return error;
  if (static_cast<size_t>(call.arguments_size()) > limits.maxArguments)
    return fmt::format("call holds {} arguments, the limit is {}", call.arguments_size(),
                       limits.maxArguments);
  for (const auto& argument : call.arguments()) {
    if (argument.value_case() == wire::Argument::VALUE_NOT_SET) return "call argument without a value";
    if (auto error = CheckLength(argument.string_value(), limits.maxStringBytes, "call argument");
        !error.empty())
      return error;
  }
  if (!wire::Target_IsValid(call.target())) return "call with an unknown target";
  return "";
}

std::string CheckMovement(const wire::Movement& m) {
  for (float v : {m.x(), m.y(), m.vx(), m.vy()})
    if (!std::isfinite(v)) return "movement with a value that is not a finite number";
  return "";
}

std::string CheckFields(const ClientMessage& m, const ServerLimits& limits) {
  const size_t hex = 64;
  switch (m.kind_case()) {
    case ClientMessage::kAuthenticate: {
      const auto& a = m.authenticate();
      if (auto e = CheckLength(a.user_id(), hex, "user id"); !e.empty()) return e;
      if (auto e = CheckLength(a.nickname(), limits.maxNicknameBytes, "nickname"); !e.empty()) return e;
      return CheckLength(a.secret(), 64, "secret");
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
    case ClientMessage::kMovement:
      return CheckMovement(m.movement());
    case ClientMessage::KIND_NOT_SET:
      return "message of no known kind";
    default:
      return "";
  }
}

}  // namespace

DecodedMessage DecodeClientMessage(const uint8_t* data, size_t size, const ServerLimits& limits) {
  DecodedMessage out;
  if (size > limits.maxMessageBytes) {
    out.error = fmt::format("message of {} bytes, the limit is {}", size, limits.maxMessageBytes);
    return out;
  }
  if (!out.message.ParseFromArray(data, static_cast<int>(size))) {
    out.error = "bytes that are not a client message";
    return out;
  }
  out.error = CheckFields(out.message, limits);
  return out;
}

void SilenceProtobufLogs() {
  google::protobuf::SetLogHandler([](google::protobuf::LogLevel, const char*, int, const std::string&) {});
}

}  // namespace ef::net
