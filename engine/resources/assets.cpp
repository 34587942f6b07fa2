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

std::optional<std::filesystem::path> AssetRootBesideProgram(const std::filesystem::path& program) {
  const auto bin = program.parent_path();
  std::error_code ec;
  for (const auto& candidate : {bin.parent_path() / "share" / "emberfrost", bin / "assets"}) {
    if (std::filesystem::is_directory(candidate / "scenes", ec)) return candidate;
  }
  return std::nullopt;
}

std::filesystem::path RunningProgram() {
  std::error_code ec;
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : program;
}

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

size_t FirstNonUtf8(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = byte(i);
    if (lead == 0) return i;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || i + length > text.size()) return i;
    char32_t code = lead & (0x3F >> (length - 1));
    for (size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return i;
      code = (code << 6) | (byte(i + k) & 0x3F);
    }
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
    i += length;
  }
  return std::string_view::npos;
}

std::optional<std::string> LoadTextResource(const std::string& path) {
  auto file = FindAsset(path, {"Resources"}, {".txt", ""});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

}  // namespace ef
