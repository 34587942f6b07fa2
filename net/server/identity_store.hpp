#pragma once

#include <string>

namespace ef::net {

enum class BindResult {
  Bound,    // first use of the id: now bound to this secret
  Matched,  // the id is bound to this secret
  Refused,  // the id is bound to another secret
  Failed,   // the store could not answer (logged)
};

// Binds a public user id to the first device secret that uses it, so nobody
// else can connect as that id. An interface so that a shared directory of
// several room-server nodes can hold the bindings later.
class IdentityStore {
 public:
  virtual ~IdentityStore() = default;
  virtual BindResult Bind(const std::string& userId, const std::string& secret) = 0;
};

}  // namespace ef::net
