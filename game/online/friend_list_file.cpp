#include "game/online/friend_list_file.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/resources/assets.hpp"

namespace ef::friend_file {
namespace {

namespace fs = std::filesystem;

bool HasUserId(const std::vector<MyFriend>& friends, const std::string& userID) {
  for (const MyFriend& f : friends)
    if (f.userID == userID) return true;
  return false;
}

std::string SystemError(const std::string& what, const fs::path& file) {
  return fmt::format("{}: {}: {}", file.string(), what, std::strerror(errno));
}

// The bytes reach the disk before the rename makes them the file, so a crash leaves
// either the old list or the new one.
std::string WriteDurably(const fs::path& temp, const std::string& text) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return SystemError("cannot be created", temp);
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string error = SystemError("cannot be written", temp);
      ::close(fd);
      return error;
    }
    written += static_cast<size_t>(n);
  }
  std::string error;
  if (::fsync(fd) != 0) error = SystemError("cannot be flushed", temp);
  if (::close(fd) != 0 && error.empty()) error = SystemError("cannot be closed", temp);
  return error;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path AsideName(const fs::path& file) {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  fs::path aside = file;
  aside += ".broken-" + std::to_string(now);
  for (int n = 1; fs::exists(aside); ++n) {
    aside = file;
    aside += ".broken-" + std::to_string(now) + "-" + std::to_string(n);
  }
  return aside;
}

}  // namespace

std::string Serialize(const std::vector<MyFriend>& friends) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const MyFriend& f : friends)
    list.push_back({{"nickname", f.nickname}, {"userID", f.userID}, {"block", f.block}});
  // ensure_ascii gives the \u escapes; a broken UTF-8 sequence becomes U+FFFD, never a throw.
  return list.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace);
}

bool Parse(const std::string& text, std::vector<MyFriend>& friends, std::string& error) {
  friends.clear();
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!doc.is_array()) {
    error = "not a JSON array";
    return false;
  }
  for (size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& element = doc[i];
    for (const char* member : {"nickname", "userID"})
      if (!element.is_object() || !element.contains(member) || !element[member].is_string()) {
        error = fmt::format("element {}: \"{}\" is missing or not a string", i, member);
        friends.clear();
        return false;
      }
    if (element.contains("block") && !element["block"].is_boolean()) {
      error = fmt::format("element {}: \"block\" is not true or false", i);
      friends.clear();
      return false;
    }
    MyFriend f{element["nickname"].get<std::string>(), element["userID"].get<std::string>(),
               element.value("block", false)};
    if (!HasUserId(friends, f.userID)) friends.push_back(std::move(f));
  }
  return true;
}

ReadResult Read(const fs::path& file) {
  ReadResult result;
  std::error_code ec;
  if (!fs::exists(file, ec)) return result;
  result.found = true;
  const auto text = ReadFile(file);
  std::string why = "cannot be read";
  if (text && Parse(*text, result.friends, why)) return result;
  const fs::path aside = AsideName(file);
  fs::rename(file, aside, ec);
  if (ec) {
    result.error = fmt::format("{}: {}; it could not be put aside: {}", file.string(), why, ec.message());
    return result;
  }
  result.keptAside = aside;
  result.error = fmt::format("{}: {}; kept as {}", file.string(), why, aside.filename().string());
  return result;
}

std::string Write(const fs::path& file, const std::vector<MyFriend>& friends) {
  std::error_code ec;
  if (friends.empty()) {
    fs::remove(file, ec);
    return ec ? fmt::format("{}: cannot be deleted: {}", file.string(), ec.message()) : "";
  }
  fs::create_directories(file.parent_path(), ec);
  if (ec) return fmt::format("{}: cannot be made: {}", file.parent_path().string(), ec.message());
  fs::path temp = file;
  temp += fmt::format(".new-{}", ::getpid());
  if (std::string error = WriteDurably(temp, Serialize(friends)); !error.empty()) {
    fs::remove(temp, ec);
    return error;
  }
  fs::rename(temp, file, ec);
  if (ec) {
    std::string error = fmt::format("{}: cannot replace it: {}", file.string(), ec.message());
    fs::remove(temp, ec);
    return error;
  }
  SyncFolder(file.parent_path());
  return "";
}

void AddOrUpdate(std::vector<MyFriend>& friends, const MyFriend& added) {
  for (MyFriend& f : friends)
    if (f.userID == added.userID) {
      f.nickname = added.nickname;
      return;
    }
  friends.push_back({added.nickname, added.userID, false});
}

}  // namespace ef::friend_file
