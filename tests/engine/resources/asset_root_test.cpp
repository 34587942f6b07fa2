/*
 * Builds small folder trees in the temporary directory and checks which asset folder is found for
 * a program path inside them. Each case gets a fresh root, removed again afterwards. A last test
 * checks the name of the running program itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/assets.hpp"

namespace fs = std::filesystem;

namespace {

struct Layout {
  const char* name;
  std::vector<std::string> folders;  // made under a fresh root
  // Only the folders are made, not this file, so the search has to work from the path alone.
  std::string program;               // the program's path under that root
  std::string expected;              // the asset folder found, "" for none
};

class AssetRootBesideProgramTest : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    // The process number and the case name keep test runs at the same time out of each other's
    // folders. Anything left under that name is cleared first, since a stray scenes folder could
    // change the result.
    root_ =
        fs::temp_directory_path() / ("ef-asset-root-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(root_);
    for (const auto& folder : GetParam().folders) fs::create_directories(root_ / folder);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_P(AssetRootBesideProgramTest, FindsTheFolderThatGoesWithTheProgram) {
  const auto& layout = GetParam();
  auto found = ef::AssetRootBesideProgram(root_ / layout.program);
  if (layout.expected.empty()) {
    // The value is read only if the check fails, which means only when there is one.
    EXPECT_FALSE(found) << *found;
  } else {
    ASSERT_TRUE(found);
    // Paths are compared by their spelling, so a result that still went through usr/bin/.. would
    // not be equal.
    EXPECT_EQ(*found, root_ / layout.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AssetRootBesideProgramTest,
    ::testing::Values(Layout{"installed",
                             {"usr/bin", "usr/share/emberfrost/scenes"},
                             "usr/bin/emberfrost",
                             "usr/share/emberfrost"},
                      Layout{"build_tree", {"build/assets/scenes"}, "build/emberfrost", "build/assets"},
                      // An installed game never reaches for a build tree's assets beside it.
                      Layout{"installed_first",
                             {"usr/bin/assets/scenes", "usr/share/emberfrost/scenes"},
                             "usr/bin/emberfrost",
                             "usr/share/emberfrost"},
                      // A folder without scenes is somebody else's share/emberfrost, not the game's assets.
                      Layout{
                          "no_scenes", {"usr/bin", "usr/share/emberfrost/saves"}, "usr/bin/emberfrost", ""},
                      Layout{"nothing", {"opt/bin"}, "opt/bin/emberfrost", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunningProgram, IsThisTestProgram) {
  // This is the file name of the test executable, so renaming that build target means changing it
  // here.
  EXPECT_EQ(ef::RunningProgram().filename(), "engine_resources_tests");
}

}  // namespace
