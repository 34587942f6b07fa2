/*
 * Keeps settings in memory and mirrors them to an SQLite table. Open reads the rows into values_,
 * the getters answer from there alone, and the setters change it while noting the key in dirty_ or
 * deleted_. Save writes just those noted keys in one transaction, and Close saves before it lets
 * go of the database. A change therefore reaches the disk only at Save, Close or the next Open.
 */
#include "engine/storage/settings_store.hpp"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/per_engine.hpp"

namespace ef {
namespace {

// Save writes the variant's index as the type column and LoadRow reads it back through these
// numbers, so they must follow the order of the alternatives in Stored. Renumbering would make
// existing rows unreadable.
enum StoredType { kInt = 0, kFloat = 1, kString = 2 };

bool Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  LogError("settings store: {}", message ? message : "unknown error");
  sqlite3_free(message);
  return false;
}

}  // namespace

SettingsStore::~SettingsStore() { Close(); }

// A row another program wrote, or a damaged one, is reported and left out, so
// its key reads as unset; the player keeps every other setting.
void SettingsStore::LoadRow(sqlite3_stmt* stmt) {
  auto* keyText = sqlite3_column_text(stmt, 0);
  std::string key = keyText ? reinterpret_cast<const char*>(keyText) : "";
  // Taken before the value is read, because SQLite converts silently: text "12" would come back as
  // the number 12, and the type is no longer reliable after a conversion.
  int column = sqlite3_column_type(stmt, 2);
  auto bad = [&](const char* what) { LogError("{}: settings: {}: {}", file_.string(), key, what); };
  if (!keyText || key.empty()) return bad("a row without a key is left out");
  switch (sqlite3_column_int(stmt, 1)) {
    case kInt: {
      // Read as 64 bits so that 3000000000 is seen and refused rather than cut down to an int.
      sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (column != SQLITE_INTEGER || v < std::numeric_limits<int>::min() ||
          v > std::numeric_limits<int>::max())
        return bad("stored as a whole number but holds something else");
      values_[key] = static_cast<int>(v);
      return;
    }
    case kFloat: {
      double v = sqlite3_column_double(stmt, 2);
      // A whole number is accepted too, as it converts cleanly. The range is checked before the
      // cast, since a double beyond float's range has no defined result.
      if ((column != SQLITE_FLOAT && column != SQLITE_INTEGER) || !std::isfinite(v) ||
          std::fabs(v) > std::numeric_limits<float>::max())
        return bad("stored as a number but holds something else");
      values_[key] = static_cast<float>(v);
      return;
    }
    case kString: {
      auto* text = sqlite3_column_text(stmt, 2);
      if (column != SQLITE_TEXT || !text) return bad("stored as text but holds something else");
      values_[key] = std::string(reinterpret_cast<const char*>(text));
      return;
    }
    default:
      return bad("has an unknown type");
  }
}

std::string SettingsStore::Open(const std::filesystem::path& file) {
  // Comes before the maps are cleared, so that unsaved changes still go to the previously opened
  // file.
  Close();
  values_.clear();
  dirty_.clear();
  deleted_.clear();
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; it carries the message and still
    // has to be closed.
    std::string why = file.string() + ": " + sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    return why;
  }
  file_ = file;
  // A lock held by another connection is waited for up to 2 seconds before a statement fails as
  // busy.
  sqlite3_busy_timeout(db_, 2000);
  if (!Exec(db_, "PRAGMA journal_mode=WAL;") || !Exec(db_, "PRAGMA synchronous=FULL;") ||
      !Exec(db_,
            "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);")) {
    Close();
    return file.string() + ": not a usable settings database";
  }
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings;", -1, &stmt, nullptr);
  while (stmt && sqlite3_step(stmt) == SQLITE_ROW) LoadRow(stmt);
  sqlite3_finalize(stmt);
  return "";
}

// Calling it again does nothing. The values stay in memory, so the getters go on answering after
// the database is closed.
void SettingsStore::Close() {
  if (!db_) return;
  Save();
  sqlite3_close(db_);
  db_ = nullptr;
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // Types are not converted: a key set with SetFloat gives the fallback here, even if its value is
  // whole. The other getters follow the same rule.
  auto* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void SettingsStore::Put(const std::string& key, Stored value) {
  values_[key] = std::move(value);
  // A key is in at most one of the two sets. Save runs deletions first and then writes, so setting
  // a key again after deleting it must take it off the deleted list.
  dirty_.insert(key);
  deleted_.erase(key);
}

void SettingsStore::SetInt(const std::string& key, int value) { Put(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void SettingsStore::DeleteKey(const std::string& key) {
  // Deleting an unknown key leaves nothing to save. A key that was set but never saved is still
  // listed as deleted, which is harmless because its DELETE matches no row.
  if (values_.erase(key) == 0) return;
  dirty_.erase(key);
  deleted_.insert(key);
}

void SettingsStore::DeleteAll() {
  // The keys are noted before the values go, since Save deletes row by row from this set.
  for (const auto& [key, value] : values_) deleted_.insert(key);
  values_.clear();
  dirty_.clear();
}

bool SettingsStore::Save() {
  // With nothing pending this succeeds even without an open database; with changes pending and no
  // database it fails and the changes stay noted.
  if (!HasUnsavedChanges()) return true;
  if (!db_) return false;
  // IMMEDIATE takes the write lock at the start, so a busy database is found out here, before any
  // row is touched.
  if (!Exec(db_, "BEGIN IMMEDIATE;")) return false;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3);", -1, &put,
                     nullptr);
  sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1;", -1, &del, nullptr);
  bool ok = put && del;
  for (const auto& key : deleted_) {
    if (!ok) break;
    sqlite3_bind_text(del, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(del) == SQLITE_DONE;
    // A statement must be reset after a step before the next key can be bound to it.
    sqlite3_reset(del);
  }
  for (const auto& key : dirty_) {
    if (!ok) break;
    const Stored& v = values_.at(key);
    sqlite3_bind_text(put, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // The index is the stored type: a float 0.5 is written as type 1 with the value 0.5.
    sqlite3_bind_int(put, 2, static_cast<int>(v.index()));
    if (auto* i = std::get_if<int>(&v))
      sqlite3_bind_int(put, 3, *i);
    else if (auto* f = std::get_if<float>(&v))
      sqlite3_bind_double(put, 3, *f);
    else
      sqlite3_bind_text(put, 3, std::get<std::string>(v).c_str(), -1, SQLITE_TRANSIENT);
    ok = sqlite3_step(put) == SQLITE_DONE;
    sqlite3_reset(put);
  }
  sqlite3_finalize(put);
  sqlite3_finalize(del);
  if (!ok) {
    LogError("settings store: save failed: {}", sqlite3_errmsg(db_));
    Exec(db_, "ROLLBACK;");
    return false;
  }
  if (!Exec(db_, "COMMIT;")) return false;
  // Forgotten only after the commit, so that after a failed save the next one tries the same keys
  // again.
  dirty_.clear();
  deleted_.clear();
  return true;
}

// Shows the values in memory, including changes not yet saved, each with its own JSON type.
nlohmann::json SettingsStore::Dump() const {
  nlohmann::json out = nlohmann::json::object();
  // Not a structured binding: clang does not let a lambda capture one.
  for (const auto& entry : values_) std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
  return out;
}

SettingsStore& Settings::Store() {
  // Each engine is a device with a store of its own.
  static PerEngine<std::shared_ptr<SettingsStore>> store;
  auto& mine = store.Value();
  // Made at an engine's first call and not opened here. Settings put in while no database is open
  // are lost when Open clears the maps.
  if (!mine) mine = std::make_shared<SettingsStore>();
  return *mine;
}

}  // namespace ef
