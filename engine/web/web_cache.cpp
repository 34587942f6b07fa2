/*
 * Maps a resource name to a text file in the web-cache folder and reads or replaces it; a name
 * that is not plain, or a missing app data folder, gives an empty path, which Read reports as
 * absent and Write skips.
 */
#include "engine/web/web_cache.hpp"

#include <filesystem>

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
  // A whole file or none: a crash while writing keeps the older copy.
  if (std::string error = WriteFileWhole(file, body); !error.empty())
    LogError("the web cache could not be written: {}", error);
}

}  // namespace ef
