#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "apps/emberfrost/game_setup.hpp"
#include "engine/core/type_registry.hpp"

namespace ef {
namespace {

// A type described next to its class but missing from its library's list would
// be unknown to every scene that names it; the game's lists hold each described
// type of the engine, game and client sources, and nothing else.
TEST(GameRegistration, KnowsEveryComponentTypeTheSourcesDescribe) {
  TypeRegistry& registry = TypeRegistry::Get();
  RegisterGame(registry);
  const auto root = std::filesystem::path(EF_TEST_ASSETS).parent_path();
  const std::regex described(R"(^EF_COMPONENT\((\w+)\))");
  size_t found = 0;
  for (const char* dir : {"engine", "game", "net"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir)) {
      if (entry.path().extension() != ".cpp") continue;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, described)) continue;
        ++found;
        const TypeInfo* type = registry.Find(match[1].str());
        if (!type) {
          ADD_FAILURE() << match[1] << " of " << entry.path() << " is in no library's registration list";
          continue;
        }
        EXPECT_TRUE(std::filesystem::equivalent(type->origin, entry.path()))
            << match[1] << " is registered from " << type->origin << ", described in " << entry.path();
      }
    }
  }
  EXPECT_GT(found, 0u) << "no EF_COMPONENT found under " << root;
  EXPECT_EQ(registry.All().size(), found);
}

TEST(GameRegistration, RunningTheListsAgainChangesNothing) {
  TypeRegistry& registry = TypeRegistry::Get();
  RegisterGame(registry);
  const size_t types = registry.All().size();
  EXPECT_NO_THROW(RegisterGame(registry));
  EXPECT_EQ(registry.All().size(), types);
}

}  // namespace
}  // namespace ef
