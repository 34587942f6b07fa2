#include "engine/web/web_cache.hpp"

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/resources/assets.hpp"
#include "engine/storage/app_data.hpp"

namespace ef {
namespace {

std::filesystem::path CacheFile(const std::string& name) {
  if (!IsPlainName(name)) return {};
  auto dir = AppDataDir();
  if (dir.empty()) return {};
  return dir / "web-cache" / (name + ".txt");
}

}  // namespace

std::optional<std::string> WebCache::Read(const std::string& name) {
  auto file = CacheFile(name);
  if (file.empty() || !std::filesystem::exists(file)) return std::nullopt;
  return ReadFile(file);
}

void WebCache::Write(const std::string& name, const std::string& body) {
  auto file = CacheFile(name);
  if (file.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // A whole file or none: the new text goes beside the old one and replaces it.
  auto temp = file;
  temp += ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << body;
    if (!out) {
      LogError("{}: the web cache could not be written", temp.string());
      return;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) LogError("{}: the web cache could not be written: {}", file.string(), ec.message());
}

}  // namespace ef
