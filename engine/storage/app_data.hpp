#pragma once

#include <filesystem>
#include <string>

namespace ef {

// The app's private data folder: $XDG_DATA_HOME/emberfrost/<profile>/ (or
// ~/.local/share/...), unless --data-dir set another. Created readable only by its user.
void SetProfile(const std::string& profile);
void SetDataDirOverride(const std::filesystem::path& dir);
const std::string& Profile();
// Creates the folder when missing; returns an empty path (and logs why) when it cannot.
std::filesystem::path AppDataDir();

// A profile name is a plain file name: letters, digits, "_" and "-".
bool IsPlainName(const std::string& name);

}  // namespace ef
