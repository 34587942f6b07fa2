#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "net/server/address_guard.hpp"
#include "net/server/directory.hpp"
#include "net/server/identity_budget.hpp"
#include "net/server/identity_store.hpp"
#include "net/server/server_config.hpp"

namespace ef::net {

// What the workers of one server process share: the directory (in this
// process, or the region's Redis), the identity store, the connections of each
// address and the budget of new user ids per address. Every call may come
// from any worker's thread.
class NodeShared {
 public:
  explicit NodeShared(const ServerConfig& config);
  ~NodeShared();
  NodeShared(const NodeShared&) = delete;
  NodeShared& operator=(const NodeShared&) = delete;

  // Opens the identity store and the directory; "" or what failed.
  std::string Open();
  Directory& directory() { return *directory_; }
  IdentityStore& identities() { return locked_; }
  ConnectionLedger& connections() { return connections_; }
  // Counts one new user id from the address; false when its hour's budget is spent.
  bool TakeNewIdentity(const std::string& address, double now);

 private:
  // Serialises the calls of every worker on one store.
  class LockedStore : public IdentityStore {
   public:
    KeyLookup Lookup(const std::string& userId, const std::string& publicKey) override;
    bool Record(const std::string& userId, const std::string& publicKey) override;
    std::unique_ptr<IdentityStore> inner;
    std::mutex mutex;
  };

  const ServerConfig& config_;
  std::unique_ptr<Directory> directory_;
  LockedStore locked_;
  ConnectionLedger connections_;
  std::mutex budgetMutex_;
  NewIdentityBudget newIdentities_;
};

}  // namespace ef::net
