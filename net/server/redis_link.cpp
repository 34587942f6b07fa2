/*
 * Turns lists of arguments into hiredis calls on one blocking connection and copies each answer
 * into a RedisValue that outlives the hiredis reply. Command is a Pipeline of one, and Pipeline
 * first goes through Reconnect, which reuses the address and timeout stored by Connect. Connection
 * trouble comes back as Error values or as text, and a flag shared by Reconnect and Failure keeps
 * one outage to one log line. ReadPushed neither sends nor reconnects, so its caller learns of a
 * lost subscription from Broken.
 */
#include "net/server/redis_link.hpp"

#include <fmt/format.h>
#include <hiredis/hiredis.h>
#include <poll.h>

#include "engine/core/log.hpp"

namespace ef::net {
namespace {

// Copies by length, so text with zero bytes survives, and recurses into arrays. A type without a
// case, a nil reply among them, stays Kind::Nil.
RedisValue ToValue(const redisReply* reply) {
  RedisValue value;
  switch (reply->type) {
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
      value.kind = RedisValue::Kind::Text;
      value.text.assign(reply->str, reply->len);
      break;
    case REDIS_REPLY_INTEGER:
      value.kind = RedisValue::Kind::Integer;
      value.integer = reply->integer;
      break;
    case REDIS_REPLY_ARRAY:
      value.kind = RedisValue::Kind::List;
      for (size_t i = 0; i < reply->elements; ++i) value.items.push_back(ToValue(reply->element[i]));
      break;
    case REDIS_REPLY_ERROR:
      value.kind = RedisValue::Kind::Error;
      value.text.assign(reply->str, reply->len);
      break;
    default:
      break;
  }
  return value;
}

// Splits seconds into whole seconds and microseconds: 2.5 gives tv_sec 2 and tv_usec 500000.
timeval TimeVal(double seconds) {
  timeval tv{};
  tv.tv_sec = static_cast<time_t>(seconds);
  tv.tv_usec = static_cast<suseconds_t>((seconds - tv.tv_sec) * 1e6);
  return tv;
}

}  // namespace

RedisLink::~RedisLink() {
  if (context_) redisFree(context_);
}

std::string RedisLink::Connect(const std::string& address, double timeoutSeconds) {
  address_ = address;
  timeoutSeconds_ = timeoutSeconds;
  // The last colon splits host from port, so "::1:6379" gives the host "::1" and the port 6379.
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0)
    return fmt::format("redis address \"{}\": expected host:port", address);
  int port = 0;
  try {
    port = std::stoi(address.substr(colon + 1));
  } catch (const std::exception&) {
    // An empty, non-numeric or overflowing port makes stoi throw; 0 then falls to the range check
    // below.
    port = 0;
  }
  if (port <= 0 || port > 65535)
    return fmt::format("redis address \"{}\": the port is not a number from 1 to 65535", address);
  if (context_) redisFree(context_);
  context_ = redisConnectWithTimeout(address.substr(0, colon).c_str(), port, TimeVal(timeoutSeconds));
  if (!context_ || context_->err) {
    // hiredis reports a failed connect through a context that carries the reason, and returns null
    // only when it cannot allocate one. The text is copied before the context is freed.
    const std::string why = context_ ? context_->errstr : "out of memory";
    if (context_) redisFree(context_);
    context_ = nullptr;
    return fmt::format("redis at {}: {}", address, why);
  }
  // The timeout given above covers connecting only; this one bounds later reads and writes, so a
  // silent server cannot block a command forever.
  redisSetTimeout(context_, TimeVal(timeoutSeconds));
  return "";
}

bool RedisLink::Broken() const { return !context_ || context_->err != 0; }

bool RedisLink::Reconnect() {
  if (context_ && !context_->err) return true;
  const std::string error = Connect(address_, timeoutSeconds_);
  if (error.empty()) {
    // Logged only after a loss was logged, so a first successful connect stays quiet.
    if (reported_) Log("server event=redis-reconnected address={}", address_);
    reported_ = false;
    return true;
  }
  if (!reported_) LogError("server event=redis-lost {}", error);
  reported_ = true;
  return false;
}

// Builds the Error value and, as a side effect, logs a broken context once per outage.
RedisValue RedisLink::Failure(const std::string& what) {
  RedisValue value;
  value.kind = RedisValue::Kind::Error;
  value.text = what;
  if (context_ && context_->err && !reported_) {
    LogError("server event=redis-lost address={} reason=\"{}\"", address_, context_->errstr);
    reported_ = true;
  }
  return value;
}

RedisValue RedisLink::Command(const std::vector<std::string>& args) {
  auto replies = Pipeline({args});
  return replies.empty() ? Failure("no answer") : replies.front();
}

std::vector<RedisValue> RedisLink::Pipeline(const std::vector<std::vector<std::string>>& commands) {
  std::vector<RedisValue> replies;
  if (!Reconnect()) {
    // One error per command, so callers can match answers to commands by index here too.
    replies.assign(commands.size(), Failure("not connected to redis at " + address_));
    return replies;
  }
  for (const auto& args : commands) {
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& a : args) {
      // The pointers refer to the caller's strings, which is enough because hiredis copies them
      // into its output buffer when the command is appended.
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data());
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    void* reply = nullptr;
    // The first call writes out the buffered commands, then waits for an answer. If the second of
    // three fails, the result is one real answer and two errors.
    if (redisGetReply(context_, &reply) != REDIS_OK || !reply) {
      while (replies.size() < commands.size()) replies.push_back(Failure("the connection to redis failed"));
      return replies;
    }
    replies.push_back(ToValue(static_cast<redisReply*>(reply)));
    freeReplyObject(reply);
  }
  return replies;
}

std::vector<RedisValue> RedisLink::ReadPushed(int timeoutMs) {
  std::vector<RedisValue> pushed;
  if (!context_ || context_->err) return pushed;
  auto drain = [&] {
    void* reply = nullptr;
    while (redisGetReplyFromReader(context_, &reply) == REDIS_OK && reply) {
      pushed.push_back(ToValue(static_cast<redisReply*>(reply)));
      freeReplyObject(reply);
      reply = nullptr;
    }
  };
  // An earlier read may have left whole messages in the reader. poll watches only the socket and
  // would wait although they are already here.
  drain();
  if (!pushed.empty()) return pushed;
  pollfd fd{context_->fd, POLLIN, 0};
  if (::poll(&fd, 1, timeoutMs) <= 0) return pushed;
  if (redisBufferRead(context_) != REDIS_OK) {
    // Called for its log line; the value is dropped. The failed read leaves err set, so later
    // calls return at once.
    Failure("the subscription to redis failed");
    return pushed;
  }
  drain();
  return pushed;
}

}  // namespace ef::net
