#pragma once

#include <string>

namespace ef::net {

enum class KeyLookup {
  Known,    // the id is recorded with this public key
  Unknown,  // the id has never signed in here
  Refused,  // the id is recorded with another public key
  Failed,   // the store could not answer (logged)
};

// The public key of every user id that has signed in. Since a user id is the
// hash of its key and every sign-in is a signature by that key, an id belongs to
// the holder of its key from the start; the store remembers which ids are known
// (for the budget of new ids per address) and the keys they sign with. No
// secret is stored. An interface so that a shared directory of several
// room-server nodes can hold the keys later.
class IdentityStore {
 public:
  virtual ~IdentityStore() = default;
  virtual KeyLookup Lookup(const std::string& userId, const std::string& publicKey) = 0;
  // Records a new id's key; false (logged) when the store could not.
  virtual bool Record(const std::string& userId, const std::string& publicKey) = 0;
};

}  // namespace ef::net
