/*
 * Keeps the public key of each recorded user id in an SQLite file, through one connection and two
 * statements that are prepared once and reused. Open has to succeed first: without a connection
 * Lookup answers Failed and Record answers false. Lookup tells a new id from a stored one, and
 * Record adds a new one.
 */
#include "net/server/sqlite_identity_store.hpp"

#include <sqlite3.h>

#include "engine/core/log.hpp"

namespace ef::net {

SqliteIdentityStore::~SqliteIdentityStore() { Close(); }

// Statements go first, as sqlite3_close refuses while one is unfinalized. SQLite ignores null in
// all three calls and the pointers are cleared, so closing twice does nothing more.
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
    // The message is copied before Close, since its text belongs to the connection; a failed open
    // usually leaves one that must still be closed.
    std::string message = file.string() + ": " + step + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    Close();
    return message;
  };
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) return fail("cannot open");
  // The table of digests of the secrets devices used to send is of no use to
  // key pairs, whose ids it cannot hold: it goes.
  const char* schema =
      "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
      "DROP TABLE IF EXISTS identities;"
      "CREATE TABLE IF NOT EXISTS public_keys (user_id TEXT PRIMARY KEY, public_key BLOB NOT NULL,"
      " first_seen INTEGER NOT NULL)";
  if (sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail("cannot create the table");
  if (sqlite3_prepare_v2(db_, "SELECT public_key FROM public_keys WHERE user_id = ?1", -1, &select_,
                         nullptr) != SQLITE_OK)
    return fail("cannot prepare the lookup");
  if (sqlite3_prepare_v2(db_,
                         "INSERT INTO public_keys (user_id, public_key, first_seen) VALUES (?1, ?2, "
                         "strftime('%s','now'))",
                         -1, &insert_, nullptr) != SQLITE_OK)
    return fail("cannot prepare the insert");
  return "";
}

KeyLookup SqliteIdentityStore::Lookup(const std::string& userId, const std::string& publicKey) {
  if (!db_) return KeyLookup::Failed;
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, userId.data(), static_cast<int>(userId.size()), SQLITE_TRANSIENT);
  const int step = sqlite3_step(select_);
  KeyLookup result = KeyLookup::Unknown;
  if (step == SQLITE_ROW) {
    const auto* stored = static_cast<const char*>(sqlite3_column_blob(select_, 0));
    const int length = sqlite3_column_bytes(select_, 0);
    // The blob belongs to the statement until its reset, so it is compared before that. A stored
    // id with a different key is Refused, not Unknown.
    const bool same = stored && std::string(stored, length) == publicKey;
    result = same ? KeyLookup::Known : KeyLookup::Refused;
  } else if (step != SQLITE_DONE) {
    LogError("{}: identity lookup failed: {}", file_.string(), sqlite3_errmsg(db_));
    result = KeyLookup::Failed;
  }
  sqlite3_reset(select_);
  return result;
}

// The insert is a plain one on the primary key: an id already stored makes the step fail, so its
// first key stays and the result is false.
bool SqliteIdentityStore::Record(const std::string& userId, const std::string& publicKey) {
  if (!db_) return false;
  sqlite3_reset(insert_);
  sqlite3_bind_text(insert_, 1, userId.data(), static_cast<int>(userId.size()), SQLITE_TRANSIENT);
  sqlite3_bind_blob(insert_, 2, publicKey.data(), static_cast<int>(publicKey.size()), SQLITE_TRANSIENT);
  const int step = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  if (step != SQLITE_DONE) {
    LogError("{}: recording the key of a new identity failed: {}", file_.string(), sqlite3_errmsg(db_));
    return false;
  }
  return true;
}

}  // namespace ef::net
