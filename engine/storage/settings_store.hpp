#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace ef {

// A persistent key-value store of int, float and string values. Reads and writes
// work on memory; Save writes every change since the last Save in one SQLite
// transaction, so a crash keeps either the old or the new state, never a mix.
class SettingsStore {
 public:
  SettingsStore() = default;
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Opens (creating) the database file and loads it; "" or what went wrong.
  std::string Open(const std::filesystem::path& file);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }

  // A read of a missing key, or of a key stored with another type, yields the default.
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes pending changes; false (logged) when the database refused them.
  bool Save();
  bool HasUnsavedChanges() const { return !dirty_.empty() || !deleted_.empty(); }

  nlohmann::json Dump() const;

 private:
  using Stored = std::variant<int, float, std::string>;
  void Put(const std::string& key, Stored value);
  void LoadRow(sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::map<std::string, Stored> values_;
  std::set<std::string> dirty_;
  std::set<std::string> deleted_;
};

// The current engine's store, opened by the app in its data folder.
class Settings {
 public:
  static SettingsStore& Store();
  static int GetInt(const std::string& key, int fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(const std::string& key, float fallback = 0) {
    return Store().GetFloat(key, fallback);
  }
  static std::string GetString(const std::string& key, const std::string& fallback = "") {
    return Store().GetString(key, fallback);
  }
  static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static bool Save() { return Store().Save(); }
};

}  // namespace ef
