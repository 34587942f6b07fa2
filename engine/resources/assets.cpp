/*
 * Finds and reads files under one process-wide asset root, and writes files so that they are
 * replaced whole. Look-ups go from LoadTextResource or another caller to FindAsset, which checks
 * the path with IsSafeResourcePath before joining it to the root. WriteFileWhole relies on a fixed
 * order: write and flush a temporary file, rename it over the target, then flush the folder.
 * Failures come back as an empty optional or a message rather than as a log entry.
 */
#include "engine/resources/assets.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ef {
namespace {

std::filesystem::path& Root() {
  // The environment is read once, at the first use of the root; later changes to the variable have
  // no effect, while SetAssetRoot replaces the value at any time.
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
  // For /opt/game/bin/run this tries /opt/game/share/emberfrost, then /opt/game/bin/assets. A
  // folder counts only if it has scenes inside.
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
  // getline yields no empty part after a final slash, so "a/" passes the loop as just "a" and has
  // to be refused here; "a//b" is already caught above.
  return path.back() != '/' && path.find('\\') == std::string::npos;
}

std::optional<std::filesystem::path> FindAsset(const std::string& path,
                                               const std::vector<std::string>& folders,
                                               const std::vector<std::string>& extensions) {
  if (!IsSafeResourcePath(path)) return std::nullopt;
  for (const auto& folder : folders) {
    for (const auto& ext : extensions) {
      // The extension is appended to the text, so dots already in the name survive. Order decides
      // between several matches: all extensions in the first folder come before the second folder.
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
  // An empty file gives an empty string, not nullopt, since only a failed open counts as an error.
  text << in.rdbuf();
  return text.str();
}

namespace {

std::string SystemError(const std::string& what, const std::filesystem::path& file) {
  return file.string() + ": " + what + ": " + std::strerror(errno);
}

std::string WriteDurably(const std::filesystem::path& temp, const std::string& text) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return SystemError("cannot be created", temp);
  size_t written = 0;
  // write may take only part of the text, so the loop goes on from the bytes already accepted; a
  // call interrupted by a signal is simply repeated.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The message is built before close, which could change errno.
      std::string error = SystemError("cannot be written", temp);
      ::close(fd);
      return error;
    }
    written += static_cast<size_t>(n);
  }
  std::string error;
  if (::fsync(fd) != 0) error = SystemError("cannot be flushed", temp);
  // The descriptor is closed even after a failed flush, but the first error is the one reported.
  if (::close(fd) != 0 && error.empty()) error = SystemError("cannot be closed", temp);
  return error;
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string WriteFileWhole(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  // A bare file name has an empty parent, which could be neither created nor opened for syncing,
  // so the current folder stands in.
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::filesystem::create_directories(folder, ec);
  if (ec) return folder.string() + ": cannot be made: " + ec.message();
  std::filesystem::path temp = file;
  // Staying in the same folder keeps the rename within one file system, and the process id keeps
  // two running programs from sharing a temporary file.
  temp += ".new-" + std::to_string(::getpid());
  if (std::string error = WriteDurably(temp, text); !error.empty()) {
    std::filesystem::remove(temp, ec);
    return error;
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::string error = file.string() + ": cannot replace it: " + ec.message();
    std::filesystem::remove(temp, ec);
    return error;
  }
  SyncFolder(folder);
  return "";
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
    // Leads below 0xC2 are stray continuation bytes or two-byte overlong forms, so the overlong
    // test further down needs only lengths 3 and 4. The length check keeps the loop from reading
    // past a cut-off sequence.
    if (lead < 0xC2 || lead > 0xF4 || i + length > text.size()) return i;
    // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // starts as 0x02, becomes 0x82, then 0x20AC.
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
