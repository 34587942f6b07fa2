#include "engine/resources/assets.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ef {
namespace {

std::filesystem::path& Root() {
  static std::filesystem::path root = [] {
    if (const char* env = std::getenv("EMBERFROST_ASSETS")) return std::filesystem::path(env);
    return std::filesystem::path("assets");
  }();
  return root;
}

}  // namespace

void SetAssetRoot(const std::filesystem::path& root) { Root() = root; }

const std::filesystem::path& AssetRoot() { return Root(); }

bool IsSafeResourcePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return path.back() != '/' && path.find('\\') == std::string::npos;
}

std::optional<std::filesystem::path> FindAsset(const std::string& path,
                                               const std::vector<std::string>& folders,
                                               const std::vector<std::string>& extensions) {
  if (!IsSafeResourcePath(path)) return std::nullopt;
  for (const auto& folder : folders) {
    for (const auto& ext : extensions) {
      auto candidate = Root() / folder / (path + ext);
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::string> LoadTextResource(const std::string& path) {
  auto file = FindAsset(path, {"Resources"}, {".txt", ""});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

}  // namespace ef
