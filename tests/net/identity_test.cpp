/*
 * Checks how devices are identified, on the device and on the server. The device keeps a key pair
 * in its settings, the server's SQLite store ties a user id to one public key, and
 * NewIdentityBudget limits new ids per address. The store tests work on real files in a temporary
 * directory and open them a second time to see what was kept, while the budget takes its times as
 * arguments and needs no clock.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/settings_store.hpp"
#include "net/client/device_identity.hpp"
#include "net/server/identity_budget.hpp"
#include "net/server/sqlite_identity_store.hpp"

namespace ef::net {
namespace {

// The process id keeps test runs side by side apart. What an earlier process with the same id left
// is removed first; the test deletes the directory at its end.
std::filesystem::path TempDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / fmt::format("ef-net-{}-{}", name, ::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Empty text passes too, so the caller checks the length as well.
bool IsLowerHex(const std::string& text) {
  return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceIdentity, IsAKeyPairPerDeviceKeptInTheSettings) {
  const auto dir = TempDir("identity");
  std::string userId, publicKey;
  {
    // Nothing here calls Save, yet the key must be in the file when it is opened again below.
    SettingsStore store;
    ASSERT_EQ(store.Open(dir / "a.db"), "");
    const DeviceIdentity made = LoadOrCreateDeviceIdentity(store);
    ASSERT_TRUE(made.key.Valid()) << made.error;
    EXPECT_EQ(made.error, "");
    userId = made.key.UserId();
    publicKey = made.key.PublicKey();
    EXPECT_EQ(userId.size(), 64u);
    EXPECT_TRUE(IsLowerHex(userId));
    EXPECT_EQ(userId, wire::UserIdOfKey(publicKey));
    // A second call on the same store must find the key just made and not replace it.
    EXPECT_EQ(LoadOrCreateDeviceIdentity(store).key.UserId(), userId);
  }
  SettingsStore reopened, other;
  ASSERT_EQ(reopened.Open(dir / "a.db"), "");
  // The seed is stored as hex, two digits for each byte.
  EXPECT_EQ(reopened.GetString(kDeviceKeyKey).size(), 2 * wire::kKeySeedBytes);
  const DeviceIdentity kept = LoadOrCreateDeviceIdentity(reopened);
  EXPECT_EQ(kept.key.UserId(), userId);
  EXPECT_EQ(kept.key.PublicKey(), publicKey);
  ASSERT_EQ(other.Open(dir / "b.db"), "");
  EXPECT_NE(LoadOrCreateDeviceIdentity(other).key.UserId(), userId);
  std::filesystem::remove_all(dir);
}

TEST(DeviceIdentity, ADeviceWithAnOldSecretOrABrokenKeyMakesANewKeyPair) {
  const auto dir = TempDir("identity-migration");
  // Each bad seed breaks one rule: 64 times 'z' has the right length but no hex digits, 62 times
  // '0' has good digits but is a byte short. An old secret alone is no error, so it isn't
  // reported.
  struct Case {
    const char* name;
    const char* key;
    std::string value;
    bool reported;  // the replaced value is worth a log line
  } cases[] = {
      {"only the secret that used to travel", kOldDeviceSecretKey, std::string(64, 'a'), false},
      {"a key seed that is not hex", kDeviceKeyKey, std::string(64, 'z'), true},
      {"a key seed cut short", kDeviceKeyKey, std::string(62, '0'), true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A file for each case, or a later one would find the key made by the one before.
    const auto file = dir / fmt::format("{}.db", n++);
    {
      SettingsStore store;
      ASSERT_EQ(store.Open(file), "") << c.name;
      store.SetString(c.key, c.value);
      ASSERT_TRUE(store.Save()) << c.name;
    }
    SettingsStore store;
    ASSERT_EQ(store.Open(file), "") << c.name;
    const DeviceIdentity made = LoadOrCreateDeviceIdentity(store);
    ASSERT_TRUE(made.key.Valid()) << c.name;
    EXPECT_EQ(!made.error.empty(), c.reported) << c.name << ": " << made.error;
    EXPECT_FALSE(store.HasKey(kOldDeviceSecretKey)) << c.name;
    // store is still open here, so the new key has to be in the file already and can't wait for
    // the store to close.
    SettingsStore reopened;
    ASSERT_EQ(reopened.Open(file), "") << c.name;
    EXPECT_EQ(LoadOrCreateDeviceIdentity(reopened).key.UserId(), made.key.UserId()) << c.name;
    EXPECT_FALSE(reopened.HasKey(kOldDeviceSecretKey)) << c.name;
  }
  std::filesystem::remove_all(dir);
}

TEST(SqliteIdentityStore, KeepsThePublicKeyOfEachUserIdAndNoSecret) {
  const auto dir = TempDir("identity-store");
  const auto file = dir / "identities.db";
  // Fixed seeds give the same two keys on each run.
  const wire::SignInKey ada = wire::SignInKey::FromSeed(std::string(32, 'a'));
  const wire::SignInKey bob = wire::SignInKey::FromSeed(std::string(32, 'b'));
  {
    // A store from the days of device secrets: its table of secret digests goes.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE identities (user_id TEXT PRIMARY KEY, secret_sha256 BLOB)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  {
    SqliteIdentityStore store;
    ASSERT_EQ(store.Open(file), "");
    EXPECT_EQ(store.Lookup(ada.UserId(), ada.PublicKey()), KeyLookup::Unknown);
    ASSERT_TRUE(store.Record(ada.UserId(), ada.PublicKey()));
    // The refused call must not overwrite either: after the reopening Ada's key is still Known and
    // Bob's is Refused for her id.
    EXPECT_FALSE(store.Record(ada.UserId(), bob.PublicKey())) << "an id is recorded once";
  }
  SqliteIdentityStore reopened;
  ASSERT_EQ(reopened.Open(file), "");
  struct Case {
    const char* name;
    const std::string& userId;
    const std::string& publicKey;
    KeyLookup expected;
  } cases[] = {
      {"the recorded key", ada.UserId(), ada.PublicKey(), KeyLookup::Known},
      {"another key for a recorded id", ada.UserId(), bob.PublicKey(), KeyLookup::Refused},
      {"an id never seen", bob.UserId(), bob.PublicKey(), KeyLookup::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(reopened.Lookup(c.userId, c.publicKey), c.expected) << c.name;

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* tables = nullptr;
  // group_concat puts the table names in one row, so a result of just "public_keys" shows both
  // that the old table is gone and that no other was added.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'", -1,
                               &tables, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(tables), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)), "public_keys");
  // The statement goes first, because sqlite3_close refuses while one is open. Its column text
  // ends with it, so the comparison comes before.
  sqlite3_finalize(tables);
  sqlite3_close(db);
  std::filesystem::remove_all(dir);
}

TEST(NewIdentityBudget, AllowsSoManyNewIdsPerAddressInAnyHour) {
  NewIdentityBudget budget(2);
  struct Case {
    const char* name;
    const char* address;
    double at;
    bool allowed;
  } cases[] = {
      {"the first", "10.0.0.1", 0, true},
      {"the second", "10.0.0.1", 10, true},
      {"a third within the hour", "10.0.0.1", 3599, false},
      {"another address", "10.0.0.2", 3599, true},
      {"once the first is an hour old", "10.0.0.1", 3600, true},
      {"still two in the last hour", "10.0.0.1", 3605, false},
      {"once the second is an hour old", "10.0.0.1", 3610, true},
  };
  // The cases share one budget and run in order. At 3600 the id of second 0 is exactly an hour old
  // and no longer counts, leaving 10 and 3600; 3605 is refused, and at 3610 the one of second 10
  // drops out. Refused tries aren't counted: had 3599 been, 3600 would find two and fail.
  for (const Case& c : cases) EXPECT_EQ(budget.Take(c.address, c.at), c.allowed) << c.name;
}

}  // namespace
}  // namespace ef::net
