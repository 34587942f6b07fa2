#include "net/server/sqlite_identity_store.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <array>

#include "engine/core/log.hpp"

namespace ef::net {
namespace {

using Digest = std::array<unsigned char, 32>;

Digest Sha256(const std::string& bytes) {
  Digest digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return digest;
}

}  // namespace

SqliteIdentityStore::~SqliteIdentityStore() { Close(); }

void SqliteIdentityStore::Close() {
  sqlite3_finalize(select_);
  sqlite3_finalize(insert_);
  sqlite3_close(db_);
  select_ = insert_ = nullptr;
  db_ = nullptr;
}

std::string SqliteIdentityStore::Open(const std::filesystem::path& file) {
  Close();
  file_ = file;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  auto fail = [&](const char* step) {
    std::string message = file.string() + ": " + step + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    Close();
    return message;
  };
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return fail("cannot open");
  const char* schema =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS identities (user_id TEXT PRIMARY KEY, secret_sha256 BLOB NOT NULL,"
      " bound_at INTEGER NOT NULL)";
  if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("cannot create the table");
  if (sqlite3_prepare_v2(db_, "SELECT secret_sha256 FROM identities WHERE user_id = ?1", -1, &select_,
                         nullptr) != SQLITE_OK)
    return fail("cannot prepare the lookup");
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO identities (user_id, secret_sha256, bound_at) VALUES (?1, ?2, "
                         "strftime('%s','now'))",
                         -1, &insert_, nullptr) != SQLITE_OK)
    return fail("cannot prepare the insert");
  return "";
}

BindResult SqliteIdentityStore::Bind(const std::string& userId, const std::string& secret) {
  if (!db_) return BindResult::Failed;
  const Digest digest = Sha256(secret);
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, userId.data(), static_cast<int>(userId.size()), SQLITE_TRANSIENT);
  int step = sqlite3_step(select_);
  if (step == SQLITE_ROW) {
    const void* stored = sqlite3_column_blob(select_, 0);
    const bool same = sqlite3_column_bytes(select_, 0) == static_cast<int>(digest.size()) &&
                      CRYPTO_memcmp(stored, digest.data(), digest.size()) == 0;
    sqlite3_reset(select_);
    return same ? BindResult::Matched : BindResult::Refused;
  }
  sqlite3_reset(select_);
  if (step != SQLITE_DONE) {
    LogError("{}: identity lookup failed: {}", file_.string(), sqlite3_errmsg(db_));
    return BindResult::Failed;
  }
  sqlite3_reset(insert_);
  sqlite3_bind_text(insert_, 1, userId.data(), static_cast<int>(userId.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(insert_, 2, digest.data(), static_cast<int>(digest.size()), SQLITE_TRANSIENT);
  step = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  if (step != SQLITE_DONE) {
    LogError("{}: identity binding failed: {}", file_.string(), sqlite3_errmsg(db_));
    return BindResult::Failed;
  }
  return BindResult::Bound;
}

}  // namespace ef::net
