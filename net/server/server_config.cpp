/*
 * Reads a JSON file over a set of server settings, taking all of it or none. Three small readers,
 * for whole numbers, real numbers and text, each check one key and return an empty string or a
 * message; an absent key leaves its setting as it was. The loader runs them on a copy of the
 * caller's settings, the top level first, then the listen list, then the limits, and moves the
 * copy back once nothing has failed. Keys that no reader asks for are passed over without an
 * error.
 */
#include "net/server/server_config.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>

namespace ef::net {
namespace {

using nlohmann::json;

// Each reader copies object[key] into out when present; an error names the file,
// the part of the config and the field: "server.json: limits: callBurst: ...".
constexpr std::uint64_t kMaxCount = 2'147'483'647;

// The cast to T is unchecked, so high must fit the field: 65535 for the 16-bit port, kMaxCount for
// the 32-bit and wider counts.
template <typename T>
std::string Whole(const json& object, const char* key, T& out, std::uint64_t low, std::uint64_t high,
                  const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return "";
  // The parser stores an integer as unsigned when it has no minus sign, so -1 and 5.0 are both
  // refused by the first test, before get could convert them.
  if (!it->is_number_unsigned() || it->get<std::uint64_t>() < low || it->get<std::uint64_t>() > high)
    return fmt::format("{}: {}: expected a whole number from {} to {}", where, key, low, high);
  out = static_cast<T>(it->get<std::uint64_t>());
  return "";
}

std::string Real(const json& object, const char* key, double& out, double low, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return "";
  // Whole numbers pass too, so 60 and 60.5 are both fine; is_number has to come first, as
  // get<double> throws on a string.
  if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low)
    return fmt::format("{}: {}: expected a number of at least {}", where, key, low);
  out = it->get<double>();
  return "";
}

std::string Text(const json& object, const char* key, std::string& out, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return "";
  // An empty string is an error rather than a way to clear a setting; to keep what is already
  // there, the key is left out.
  if (!it->is_string() || it->get<std::string>().empty())
    return fmt::format("{}: {}: expected a non-empty string", where, key);
  out = it->get<std::string>();
  return "";
}

std::string ReadLimits(const json& limits, ServerLimits& out, const std::string& where) {
  std::string error;
  // Once error is set the later reads are skipped, so the first bad key in this order is the one
  // reported. Fields read before it stay changed in out, which is why the caller passes a copy
  // that it discards on an error.
  auto count = [&](const char* key, auto& field) {
    if (error.empty()) error = Whole(limits, key, field, 1, kMaxCount, where);
  };
  auto rate = [&](const char* key, double& field) {
    if (error.empty()) error = Real(limits, key, field, 0.001, where);
  };
  count("maxMessageBytes", out.maxMessageBytes);
  count("maxNicknameBytes", out.maxNicknameBytes);
  count("maxRoomNameBytes", out.maxRoomNameBytes);
  count("maxStringBytes", out.maxStringBytes);
  count("maxArguments", out.maxArguments);
  count("maxDestroyedPerMessage", out.maxDestroyedPerMessage);
  count("maxExpectedUsers", out.maxExpectedUsers);
  count("maxPresenceIds", out.maxPresenceIds);
  count("maxPlayersPerRoom", out.maxPlayersPerRoom);
  count("maxCachedCallsPerRoom", out.maxCachedCallsPerRoom);
  rate("callsPerSecond", out.callsPerSecond);
  rate("callBurst", out.callBurst);
  count("chatMaxBytes", out.chatMaxBytes);
  if (error.empty()) error = Real(limits, "chatBurst", out.chatBurst, 1, where);
  rate("chatPerSecond", out.chatPerSecond);
  rate("movementPerSecond", out.movementPerSecond);
  rate("movementBurst", out.movementBurst);
  count("connectionsPerAddress", out.connectionsPerAddress);
  count("newIdentitiesPerAddressPerHour", out.newIdentitiesPerAddressPerHour);
  count("handshakesPerAddress", out.handshakesPerAddress);
  count("handshakeTimeoutMs", out.handshakeTimeoutMs);
  rate("connectionsPerMinute", out.connectionsPerMinute);
  rate("connectionBurst", out.connectionBurst);
  rate("addressCallsPerSecond", out.addressCallsPerSecond);
  rate("addressCallBurst", out.addressCallBurst);
  rate("addressMovementPerSecond", out.addressMovementPerSecond);
  rate("addressMovementBurst", out.addressMovementBurst);
  count("maxQueuedBytesPerPeer", out.maxQueuedBytesPerPeer);
  count("signInTimeoutMs", out.signInTimeoutMs);
  return error;
}

}  // namespace

std::string LoadServerConfigFile(const std::filesystem::path& file, ServerConfig& config) {
  std::ifstream in(file);
  if (!in) return fmt::format("{}: cannot be read", file.string());
  json root;
  try {
    root = json::parse(in);
  } catch (const json::exception& e) {  // overflowing numbers are out_of_range
    return fmt::format("{}: {}", file.string(), e.what());
  }
  if (!root.is_object()) return fmt::format("{}: the top level must be an object", file.string());
  const std::string where = file.string();
  // A file with anything wrong changes nothing.
  ServerConfig next = config;
  std::string error;
  std::string dataDir = next.dataDir.string();
  // Unlike in ReadLimits, the argument is evaluated before the call, so the reads below run even
  // after an error; only their messages are dropped.
  auto first = [&](std::string problem) {
    if (error.empty()) error = std::move(problem);
  };
  first(Text(root, "region", next.region, where));
  first(Text(root, "dataDir", dataDir, where));
  first(Whole(root, "peerTimeoutMs", next.peerTimeoutMs, 1, kMaxCount, where));
  // One ENet host holds at most 4095 peers.
  first(Whole(root, "peersPerHost", next.peersPerHost, 1, 4095, where));
  first(Real(root, "metricsIntervalSeconds", next.metricsIntervalSeconds, 0, where));
  first(Whole(root, "workers", next.workers, 0, 1024, where));
  first(Text(root, "redis", next.redis, where));
  first(Text(root, "node", next.node, where));
  first(Text(root, "publicHost", next.publicHost, where));
  first(Real(root, "directoryExpirySeconds", next.directoryExpirySeconds, 1, where));
  if (!error.empty()) return error;
  if (auto it = root.find("listen"); it != root.end()) {
    if (!it->is_array() || it->empty()) return where + ": listen: expected a non-empty list";
    // The list replaces the former addresses instead of adding to them. An entry may omit either
    // key and then has the ListenAddress default for it.
    next.listen.clear();
    for (size_t i = 0; i < it->size(); ++i) {
      const json& entry = (*it)[i];
      // The index counts from 0: a port of 70000 in the second entry gives "server.json:
      // listen[1]: port: expected a whole number from 0 to 65535".
      const std::string at = fmt::format("{}: listen[{}]", where, i);
      if (!entry.is_object()) return at + ": expected an object with \"host\" and \"port\"";
      ListenAddress address;
      first(Text(entry, "host", address.host, at));
      first(Whole(entry, "port", address.port, 0, 65535, at));
      if (!error.empty()) return error;
      next.listen.push_back(address);
    }
  }
  if (auto it = root.find("limits"); it != root.end()) {
    if (!it->is_object()) return where + ": limits: expected an object";
    if (error = ReadLimits(*it, next.limits, where + ": limits"); !error.empty()) return error;
  }
  next.dataDir = dataDir;
  config = std::move(next);
  return "";
}

}  // namespace ef::net
