/*
 * Gives a test its own engine and settings file, and resets the statics before and after it. The
 * engine is a member, so it is built before the constructor's body runs and outlives the
 * destructor's body.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/statics.hpp"
#include "engine/core/time.hpp"
#include "engine/storage/settings_store.hpp"

namespace ef::test {

// A fresh engine, fresh statics and an empty settings store in a temporary file.
class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    ResetStatics();
    // The process id separates test programs running at once, the counter fixtures within one
    // program.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("ef-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dataDir_);
    Settings::Store().Open(dataDir_ / "settings.db");
  }
  ~GameFixture() override {
    Settings::Store().Close();
    std::filesystem::remove_all(dataDir_);
    ResetStatics();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
  }

  Engine engine;

 private:
  static inline int counter_ = 0;
  std::filesystem::path dataDir_;
};

}  // namespace ef::test
