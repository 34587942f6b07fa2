/*
 * Points the global asset root at an empty folder for as long as the object lives, then restores
 * the earlier root. Nested instances must end in reverse order for that to work.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/templates.hpp"
#include "engine/resources/assets.hpp"

namespace ef::test {

// A throw-away asset folder for a test: write scene and template files into it.
class TempAssets {
 public:
  TempAssets() {
    root_ = std::filesystem::temp_directory_path() /
            ("ef-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    // Process ids are reused, so a folder of this name may be left from a run that was cut off.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    previous_ = AssetRoot();
    SetAssetRoot(root_);
    ClearTemplateCache();
  }
  ~TempAssets() {
    SetAssetRoot(previous_);
    ClearTemplateCache();
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& relative, const std::string& text) const {
    auto file = root_ / relative;
    // Needed because ofstream creates no missing folders.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_, previous_;
};

}  // namespace ef::test
