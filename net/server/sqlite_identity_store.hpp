#pragma once

#include <filesystem>
#include <string>

#include "net/server/identity_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace ef::net {

// The user ids' public keys in an SQLite file; nothing in it lets anyone sign
// in as a player.
class SqliteIdentityStore : public IdentityStore {
 public:
  SqliteIdentityStore() = default;
  ~SqliteIdentityStore() override;
  SqliteIdentityStore(const SqliteIdentityStore&) = delete;
  SqliteIdentityStore& operator=(const SqliteIdentityStore&) = delete;

  // Opens (creating) the database; "" or what went wrong, naming the file.
  std::string Open(const std::filesystem::path& file);
  KeyLookup Lookup(const std::string& userId, const std::string& publicKey) override;
  bool Record(const std::string& userId, const std::string& publicKey) override;

 private:
  void Close();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::filesystem::path file_;
};

}  // namespace ef::net
