#include "net/server/server_config.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <utility>

namespace ef::net {
namespace {

using nlohmann::json;

// Copies config[key] into out when present; an error names the field.
template <typename T>
std::string Read(const json& object, const std::string& key, T& out, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return "";
  if constexpr (std::is_unsigned_v<T>) {
    if (it->is_number() && it->template get<double>() < 0)
      return fmt::format("{}: field \"{}\" must not be negative", where, key);
  }
  try {
    out = it->get<T>();
  } catch (const json::exception& e) {
    return fmt::format("{}: field \"{}\": {}", where, key, e.what());
  }
  return "";
}

// A bound of zero would refuse every player, so it is taken for a mistake.
std::string CheckLimits(const ServerLimits& limits, const std::string& where) {
  const std::pair<const char*, double> positive[] = {
      {"maxMessageBytes", static_cast<double>(limits.maxMessageBytes)},
      {"callsPerSecond", limits.callsPerSecond},
      {"callBurst", limits.callBurst},
      {"movementPerSecond", limits.movementPerSecond},
      {"movementBurst", limits.movementBurst},
      {"connectionsPerAddress", static_cast<double>(limits.connectionsPerAddress)},
      {"handshakesPerAddress", static_cast<double>(limits.handshakesPerAddress)},
      {"handshakeTimeoutMs", static_cast<double>(limits.handshakeTimeoutMs)},
      {"connectionsPerMinute", limits.connectionsPerMinute},
      {"connectionBurst", limits.connectionBurst},
      {"addressCallsPerSecond", limits.addressCallsPerSecond},
      {"addressCallBurst", limits.addressCallBurst},
      {"addressMovementPerSecond", limits.addressMovementPerSecond},
      {"addressMovementBurst", limits.addressMovementBurst},
      {"maxQueuedBytesPerPeer", static_cast<double>(limits.maxQueuedBytesPerPeer)},
      {"signInTimeoutMs", static_cast<double>(limits.signInTimeoutMs)},
  };
  for (const auto& [key, value] : positive)
    if (!(value > 0)) return fmt::format("{}: field \"{}\" must be above 0", where, key);
  return "";
}

std::string ReadLimits(const json& limits, ServerLimits& out, const std::string& where) {
  std::string error;
  auto read = [&](const char* key, auto& field) {
    if (error.empty()) error = Read(limits, key, field, where + " limits");
  };
  read("maxMessageBytes", out.maxMessageBytes);
  read("maxNicknameBytes", out.maxNicknameBytes);
  read("maxRoomNameBytes", out.maxRoomNameBytes);
  read("maxStringBytes", out.maxStringBytes);
  read("maxArguments", out.maxArguments);
  read("maxDestroyedPerMessage", out.maxDestroyedPerMessage);
  read("maxExpectedUsers", out.maxExpectedUsers);
  read("maxPresenceIds", out.maxPresenceIds);
  read("maxPlayersPerRoom", out.maxPlayersPerRoom);
  read("maxCachedCallsPerRoom", out.maxCachedCallsPerRoom);
  read("callsPerSecond", out.callsPerSecond);
  read("callBurst", out.callBurst);
  read("movementPerSecond", out.movementPerSecond);
  read("movementBurst", out.movementBurst);
  read("connectionsPerAddress", out.connectionsPerAddress);
  read("newIdentitiesPerAddressPerHour", out.newIdentitiesPerAddressPerHour);
  read("handshakesPerAddress", out.handshakesPerAddress);
  read("handshakeTimeoutMs", out.handshakeTimeoutMs);
  read("connectionsPerMinute", out.connectionsPerMinute);
  read("connectionBurst", out.connectionBurst);
  read("addressCallsPerSecond", out.addressCallsPerSecond);
  read("addressCallBurst", out.addressCallBurst);
  read("addressMovementPerSecond", out.addressMovementPerSecond);
  read("addressMovementBurst", out.addressMovementBurst);
  read("maxQueuedBytesPerPeer", out.maxQueuedBytesPerPeer);
  read("signInTimeoutMs", out.signInTimeoutMs);
  if (!error.empty()) return error;
  return CheckLimits(out, where + " limits");
}

}  // namespace

std::string LoadServerConfigFile(const std::filesystem::path& file, ServerConfig& config) {
  std::ifstream in(file);
  if (!in) return fmt::format("{}: cannot be read", file.string());
  json root;
  try {
    root = json::parse(in);
  } catch (const json::parse_error& e) {
    return fmt::format("{}: {}", file.string(), e.what());
  }
  if (!root.is_object()) return fmt::format("{}: the top level must be an object", file.string());
  const std::string where = file.string();
  std::string error;
  std::string dataDir = config.dataDir.string();
  auto read = [&](const char* key, auto& field) {
    if (error.empty()) error = Read(root, key, field, where);
  };
  read("region", config.region);
  read("dataDir", dataDir);
  read("peerTimeoutMs", config.peerTimeoutMs);
  read("peersPerHost", config.peersPerHost);
  read("metricsIntervalSeconds", config.metricsIntervalSeconds);
  if (!error.empty()) return error;
  config.dataDir = dataDir;
  if (auto it = root.find("listen"); it != root.end()) {
    if (!it->is_array() || it->empty()) return where + ": field \"listen\" must be a non-empty array";
    config.listen.clear();
    for (const auto& entry : *it) {
      ListenAddress address;
      if (!entry.is_object()) return where + ": every \"listen\" entry must be an object";
      if (error = Read(entry, "host", address.host, where + " listen"); !error.empty()) return error;
      if (error = Read(entry, "port", address.port, where + " listen"); !error.empty()) return error;
      config.listen.push_back(address);
    }
  }
  if (auto it = root.find("limits"); it != root.end()) {
    if (!it->is_object()) return where + ": field \"limits\" must be an object";
    return ReadLimits(*it, config.limits, where);
  }
  return "";
}

}  // namespace ef::net
