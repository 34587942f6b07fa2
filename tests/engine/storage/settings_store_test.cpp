/*
 * Checks that settings written through SettingsStore come back from disk with the right values and
 * types, across restarts, a kill in the middle of saving, and damaged rows. The store tests share
 * a fixture that gives them an empty folder and a database path, then open stores on that path one
 * after another, since a reopened store shows only what reached the file. Two tests fork a child
 * that writes and dies while the parent reads the result, and one writes bad rows straight through
 * SQLite. The last part of the file's scope is the app data folder and its profile names.
 */
#include "engine/storage/settings_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/storage/app_data.hpp"

namespace ef {
namespace {

// Gives a test its own folder, emptied before and removed after, so no test reads settings left by
// another.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, and the test name keeps tests of one process
    // apart.
    dir = std::filesystem::temp_directory_path() /
          ("ef-settings-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = dir / "settings.db";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir, file;
};

TEST_F(SettingsStoreTest, ReadsFallBackOnMissingKeysAndOtherTypes) {
  SettingsStore store;
  ASSERT_EQ(store.Open(file), "");
  store.SetInt("saveScence", 5);
  store.SetFloat("volume", 0.5f);
  store.SetString("nickname", "Ada");
  // The ok values are computed while this array is built, so the reads happen before DeleteKey
  // below.
  struct Case {
    const char* what;
    bool ok;
  } cases[] = {
      {"int reads int", store.GetInt("saveScence", 1) == 5},
      {"missing int gives its default", store.GetInt("saveScenceEasy", 21) == 21},
      {"missing int without default is 0", store.GetInt("RedDiamonds") == 0},
      {"float read of an int gives the default", store.GetFloat("saveScence", 9.f) == 9.f},
      {"string read of an int gives the default", store.GetString("saveScence", "x") == "x"},
      {"int read of a string gives the default", store.GetInt("nickname", 3) == 3},
      {"float reads float", store.GetFloat("volume") == 0.5f},
      {"missing string is empty", store.GetString("Language").empty()},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.ok) << c.what;
  EXPECT_TRUE(store.HasKey("nickname"));
  store.DeleteKey("nickname");
  EXPECT_FALSE(store.HasKey("nickname"));
}

TEST_F(SettingsStoreTest, OnlySavedChangesSurviveAProcessRestart) {
  // The child writes and the parent reads, so nothing can pass between them through memory, only
  // through the file.
  pid_t child = fork();
  if (child == 0) {
    SettingsStore store;
    // Code 3 makes a failed open show up in the parent's exit status check. An assertion in the
    // child would only be recorded in the child's copy of the test state.
    if (!store.Open(file).empty()) _exit(3);
    store.SetInt("HardMode", 1);
    store.SetString("UserID", "abc");
    store.SetFloat("music", 0.25f);
    store.Save();
    store.SetInt("unsaved", 1);
    _exit(0);  // no destructor, no flush: like a crash right after the save
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  SettingsStore store;
  ASSERT_EQ(store.Open(file), "");
  EXPECT_EQ(store.GetInt("HardMode"), 1);
  EXPECT_EQ(store.GetString("UserID"), "abc");
  EXPECT_FLOAT_EQ(store.GetFloat("music"), 0.25f);
  EXPECT_FALSE(store.HasKey("unsaved"));

  // No Save follows the delete: Close has to write it, or the reopened store would still find the
  // key.
  store.DeleteKey("HardMode");
  store.Close();
  SettingsStore again;
  ASSERT_EQ(again.Open(file), "");
  EXPECT_FALSE(again.HasKey("HardMode")) << "a delete is saved like a write";
}

TEST_F(SettingsStoreTest, KillDuringSavesLeavesOneWholeSave) {
  // With this many keys per save, a half-written save would very likely show as a mix of two
  // generations.
  constexpr int kKeys = 300;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    SettingsStore store;
    if (!store.Open(file).empty()) _exit(3);
    for (int generation = 1;; ++generation) {
      for (int k = 0; k < kKeys; ++k) store.SetInt("key" + std::to_string(k), generation);
      store.Save();
      // The byte is sent once, after generation 1 is saved, so the parent never kills the child
      // before a complete save exists. The (void)! discards write's result without an
      // unused-result warning.
      if (generation == 1) (void)!write(ready[1], "1", 1);  // one whole save is on disk
    }
  }
  // The parent must drop its own write end: if the child dies early, read then returns 0 and the
  // assertion fails, instead of waiting forever.
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the first save never finished";
  close(ready[0]);
  // Let more saves run, then kill it in the middle of whatever it is doing.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);

  SettingsStore store;
  ASSERT_EQ(store.Open(file), "");
  // Which generation survived depends on timing, so key0 sets the expected value and the other
  // keys must match it. With key0 at 41, a key299 still at 40 would mean a torn save.
  int generation = store.GetInt("key0", -1);
  EXPECT_GT(generation, 0);
  for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store.GetInt("key" + std::to_string(k), -1), generation) << k;
}

TEST(AppDataTest, FolderIsPrivateAndProfilesArePlainNames) {
  auto dir = std::filesystem::temp_directory_path() / ("ef-appdata-" + std::to_string(::getpid()));
  SetDataDirOverride(dir / "alice");
  auto made = AppDataDir();
  ASSERT_EQ(made, dir / "alice");
  struct stat info {};
  ASSERT_EQ(stat(made.c_str(), &info), 0);
  // The mask drops the file type bits; 0700 leaves access to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::filesystem::remove_all(dir);
  // The override is global state, so it is cleared for the tests that run later.
  SetDataDirOverride({});

  EXPECT_TRUE(IsPlainName("bob_2-x"));
  for (const char* bad : {"", "../etc", "a/b", "a b", "."}) EXPECT_FALSE(IsPlainName(bad)) << bad;
}

// A row whose value does not match its type (another program, a damaged file) is
// reported with the file and key and reads as unset; the other settings stay.
TEST_F(SettingsStoreTest, RowsThatDoNotMatchTheirTypeAreReportedAndLeftOut) {
  {
    // This store creates the settings table and one good row. Its scope ends before the raw
    // inserts, and as there is no Save call, the 7 expected later must be written when the store
    // is destroyed.
    SettingsStore store;
    ASSERT_EQ(store.Open(file), "");
    store.SetInt("saveScence", 7);
  }
  // Each row is an SQL tuple of key, type and value, with type 0 for whole numbers, 1 for numbers
  // and 2 for text. For example, 9000000000 is whole but above the int limit of 2147483647, and
  // 1e300 is beyond the float maximum of about 3.4e38.
  struct Case {
    const char* name;
    const char* row;
    const char* key;
    const char* error;
  } cases[] = {
      {"text stored as a whole number", "('level', 0, 'abc')", "level", "level: stored as a whole number"},
      {"a whole number too large for an int", "('coins', 0, 9000000000)", "coins",
       "coins: stored as a whole number"},
      {"text stored as a number", "('volume', 1, 'loud')", "volume", "volume: stored as a number"},
      {"a number too large for a float", "('speed', 1, 1e300)", "speed", "speed: stored as a number"},
      {"a number stored as text", "('nickname', 2, 5)", "nickname", "nickname: stored as text"},
      {"an unknown type", "('odd', 9, 'x')", "odd", "odd: has an unknown type"},
      {"a row without a key", "(NULL, 0, 1)", "", ": a row without a key"},
  };
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  for (const auto& c : cases) {
    std::string sql = std::string("INSERT INTO settings(key, type, value) VALUES") + c.row + ";";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.name;
  }
  sqlite3_close(db);
  std::vector<std::string> logged;
  // The sink must be in place before Open, which is where bad rows are reported.
  SetLogSink([&](std::string_view line) { logged.emplace_back(line); });
  SettingsStore store;
  EXPECT_EQ(store.Open(file), "");
  // The sink holds a reference to the local vector, so it must be removed before the test returns.
  SetLogSink(nullptr);
  EXPECT_EQ(store.GetInt("saveScence"), 7) << "good rows still load";
  for (const auto& c : cases) {
    // The row without a key has nothing to look up, so only its log line is checked.
    if (*c.key) {
      EXPECT_FALSE(store.HasKey(c.key)) << c.name;
    }
    std::string expected = file.string() + ": settings: " + c.error;
    // Exactly one line must match: zero means the row was dropped silently, two that it was
    // reported twice.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [&](const std::string& l) { return l.find(expected) != std::string::npos; }),
              1)
        << c.name;
  }
}

}  // namespace
}  // namespace ef
