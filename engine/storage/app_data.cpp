/*
 * Works out the data folder afresh at each AppDataDir call from a process-wide profile name and
 * optional override, so both must be set before the first caller that needs them. An override is
 * used as it is, without the profile added.
 */
#include "engine/storage/app_data.hpp"

#include <sys/stat.h>

#include <cstdlib>

#include "engine/core/log.hpp"

namespace ef {
namespace {
std::string& ProfileName() {
  static std::string profile = "default";
  return profile;
}
std::filesystem::path& Override() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  // The cast matters: isalnum is undefined for negative char values, which bytes above 0x7F can
  // be.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

void SetProfile(const std::string& profile) { ProfileName() = profile; }
void SetDataDirOverride(const std::filesystem::path& dir) { Override() = dir; }
const std::string& Profile() { return ProfileName(); }

std::filesystem::path AppDataDir() {
  std::filesystem::path dir = Override();
  if (dir.empty()) {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
      base = std::filesystem::path(home) / ".local/share";
    else
      base = "/tmp";
    dir = base / "emberfrost" / ProfileName();
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    LogError("data folder {} cannot be made: {}", dir.string(), ec.message());
    return {};
  }
  ::chmod(dir.c_str(), 0700);
  return dir;
}

}  // namespace ef
