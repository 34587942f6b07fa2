#pragma once

#include <string>
#include <vector>

struct redisContext;

namespace ef::net {

// One answer of Redis.
struct RedisValue {
  enum class Kind { Nil, Text, Integer, List, Error };
  Kind kind = Kind::Nil;
  std::string text;  // a string, a status or why it failed
  long long integer = 0;
  std::vector<RedisValue> items;
  bool Failed() const { return kind == Kind::Error; }
};

// One connection to a Redis server (hiredis). Every command goes as a list of
// arguments, never as text to be parsed, so a room name or user id cannot
// change a command. A lost connection is opened again at the next command.
class RedisLink {
 public:
  RedisLink() = default;
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

  // "host:port"; "" or why it failed, naming the address.
  std::string Connect(const std::string& address, double timeoutSeconds = 2);
  RedisValue Command(const std::vector<std::string>& args);
  // Sends every command at once, then reads their answers in order.
  std::vector<RedisValue> Pipeline(const std::vector<std::vector<std::string>>& commands);
  // On a connection that has subscribed: the messages pushed within timeoutMs.
  std::vector<RedisValue> ReadPushed(int timeoutMs);
  const std::string& Address() const { return address_; }
  bool Broken() const;

 private:
  bool Reconnect();
  RedisValue Failure(const std::string& what);

  redisContext* context_ = nullptr;
  std::string address_;
  double timeoutSeconds_ = 2;
  bool reported_ = false;  // a lost connection is logged once until it works again
};

}  // namespace ef::net
