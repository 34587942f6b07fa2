/*
 * Turns the friend list into JSON text and back, and keeps it on disk. Reading passes the file's
 * text to Parse; text that fails is renamed under a name from AsideName, and the caller gets an
 * empty list with an error. Writing passes Serialize's text to WriteFileWhole. A missing file and
 * an empty list mean the same thing, so Write deletes the file once nobody is left. AddOrUpdate
 * changes only the vector it is given; saving it takes a separate Write.
 */
#include "game/online/friend_list_file.hpp"

#include <fmt/format.h>

#include <chrono>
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

// With the clock at 1700000000, friendlist.json becomes friendlist.json.broken-1700000000; if that
// name is taken, -1 and then -2 is added, so a file put aside earlier is not replaced.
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
  // The ordered type keeps the keys as written; plain json would sort them and put "block" first.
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
    // The object test comes first because indexing a number by name would throw: [7] is reported
    // as element 0 lacking "nickname".
    for (const char* member : {"nickname", "userID"})
      if (!element.is_object() || !element.contains(member) || !element[member].is_string()) {
        error = fmt::format("element {}: \"{}\" is missing or not a string", i, member);
        friends.clear();
        return false;
      }
    // Tested here because value() below throws on a "block" of another type; an absent one reads
    // as false.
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
  // Stands when ReadFile gives no text; a failed Parse replaces it.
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
    // Removing a file that is not there sets no error, so saving an empty list twice succeeds.
    fs::remove(file, ec);
    return ec ? fmt::format("{}: cannot be deleted: {}", file.string(), ec.message()) : "";
  }
  return WriteFileWhole(file, Serialize(friends));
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
