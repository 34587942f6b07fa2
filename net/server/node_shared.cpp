/*
 * Chooses between a server that stands alone and one that belongs to a Redis region, and builds
 * what its workers share to match. An empty redis setting gives an in-memory directory and a
 * SQLite identity file; otherwise both directory and identities go through one Redis connection.
 * Open must succeed before identities() is used, since it creates the store behind the lock.
 */
#include "net/server/node_shared.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include "net/server/local_directory.hpp"
#include "net/server/redis_directory.hpp"
#include "net/server/sqlite_identity_store.hpp"

namespace ef::net {
namespace {

std::string DefaultNodeName() {
  // The process id tells two servers on one host apart. The array's last byte is left out of the
  // call and stays zero, so a truncated host name still ends.
  char host[256] = "node";
  ::gethostname(host, sizeof host - 1);
  return fmt::format("{}-{}", host, ::getpid());
}

}  // namespace

NodeShared::NodeShared(const ServerConfig& config)
    : config_(config),
      connections_(config.limits),
      newIdentities_(config.limits.newIdentitiesPerAddressPerHour) {
  const std::string node = config_.node.empty() ? DefaultNodeName() : config_.node;
  if (config_.redis.empty())
    directory_ = std::make_unique<LocalDirectory>(node);
  else
    directory_ = std::make_unique<RedisDirectory>(node, config_.region, config_.directoryExpirySeconds);
}

NodeShared::~NodeShared() = default;

std::string NodeShared::Open() {
  if (config_.redis.empty()) {
    auto store = std::make_unique<SqliteIdentityStore>();
    if (auto error = store->Open(config_.dataDir / "identities.db"); !error.empty()) return error;
    locked_.inner = std::move(store);
    return "";
  }
  // The cast holds because the constructor chose the RedisDirectory on this same setting.
  auto& redis = static_cast<RedisDirectory&>(*directory_);
  if (auto error = redis.Open(config_.redis); !error.empty()) return error;
  locked_.inner = std::make_unique<RedisIdentityStore>(redis);
  return "";
}

bool NodeShared::TakeNewIdentity(const std::string& address, double now) {
  std::lock_guard lock(budgetMutex_);
  return newIdentities_.Take(address, now);
}

KeyLookup NodeShared::LockedStore::Lookup(const std::string& userId, const std::string& publicKey) {
  std::lock_guard lock(mutex);
  return inner->Lookup(userId, publicKey);
}

bool NodeShared::LockedStore::Record(const std::string& userId, const std::string& publicKey) {
  std::lock_guard lock(mutex);
  return inner->Record(userId, publicKey);
}

}  // namespace ef::net
