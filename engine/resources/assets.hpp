#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ef {

// The folder that holds scenes/, templates/, Resources/, art/, sounds/ and config/.
void SetAssetRoot(const std::filesystem::path& root);
const std::filesystem::path& AssetRoot();

// The asset folder that goes with the program at `program`: an installed game's
// <prefix>/share/emberfrost beside its bin folder, else the "assets" link a build
// tree keeps next to its programs; nullopt when neither is there.
std::optional<std::filesystem::path> AssetRootBesideProgram(const std::filesystem::path& program);

// The running program's own path (/proc/self/exe); empty when it cannot be read.
std::filesystem::path RunningProgram();

// Finds "UI/CanvasWaitToLeave" style resource paths: tries each folder under the
// asset root with each extension ("" means the path as given). Refuses paths that
// climb out of the asset root.
std::optional<std::filesystem::path> FindAsset(const std::string& path,
                                               const std::vector<std::string>& folders,
                                               const std::vector<std::string>& extensions);

// A resource path is relative, made of plain segments (no "..", no empty parts).
bool IsSafeResourcePath(const std::string& path);

std::optional<std::string> ReadFile(const std::filesystem::path& file);
// Replaces `file` (and makes its folder) with `text` as a whole: the bytes go to a file
// beside it, reach the disk, and a rename makes them the file, so a crash leaves the old
// contents or the new, never a mix. "" on success, else what failed, naming the file.
std::string WriteFileWhole(const std::filesystem::path& file, const std::string& text);

// The byte offset of the first thing in `text` that is not UTF-8 (a stray byte, an
// overlong or surrogate form, a NUL), or npos when it is all good text.
size_t FirstNonUtf8(std::string_view text);

// Text resources such as "Langs/USA" or "Filter/Words", from Resources/ (".txt" or bare).
std::optional<std::string> LoadTextResource(const std::string& path);

}  // namespace ef
