#include "engine/storage/settings_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/storage/app_data.hpp"

namespace ef {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  pid_t child = fork();
  if (child == 0) {
    SettingsStore store;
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

  store.DeleteKey("HardMode");
  store.Close();
  SettingsStore again;
  ASSERT_EQ(again.Open(file), "");
  EXPECT_FALSE(again.HasKey("HardMode")) << "a delete is saved like a write";
}

TEST_F(SettingsStoreTest, KillDuringSavesLeavesOneWholeSave) {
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
      if (generation == 1) (void)!write(ready[1], "1", 1);  // one whole save is on disk
    }
  }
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
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::filesystem::remove_all(dir);
  SetDataDirOverride({});

  EXPECT_TRUE(IsPlainName("bob_2-x"));
  for (const char* bad : {"", "../etc", "a/b", "a b", "."}) EXPECT_FALSE(IsPlainName(bad)) << bad;
}

}  // namespace
}  // namespace ef
