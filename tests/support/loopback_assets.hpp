#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace ef::test {

// The game's assets with web.json replaced by a test's own: every folder and file is a
// link to the real one except that config file, so the game fetches from a test's server.
class LoopbackAssets {
 public:
  LoopbackAssets(const std::filesystem::path& dir, const nlohmann::json& webConfig) : root_(dir / "assets") {
    namespace fs = std::filesystem;
    fs::path real = EF_TEST_ASSETS;
    fs::create_directories(root_ / "config");
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "config")
        fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(real / "config"))
      if (entry.path().filename() != "web.json")
        fs::create_symlink(entry.path(), root_ / "config" / entry.path().filename());
    std::ofstream(root_ / "config" / "web.json") << webConfig.dump(1);
  }
  const std::filesystem::path& root() const { return root_; }
  std::string Arg() const { return "--assets " + root_.string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace ef::test
