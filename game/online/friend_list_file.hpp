#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ef {

// One friend: who they were called when the friendship was made, their user id on
// the room service (the key of the list), and whether their invitations are refused.
struct MyFriend {
  std::string nickname = "Friend";
  std::string userID = "-1";
  bool block = false;
  bool operator==(const MyFriend&) const = default;
};

// The friend list file: one JSON array without spaces, each element
// {"nickname":..,"userID":..,"block":..} in that order, everything outside printable
// ASCII written as \u escapes so any reader of the file gets the same names back.
namespace friend_file {

std::string Serialize(const std::vector<MyFriend>& friends);
// The friends of `text` in file order, one entry per user id (the first wins);
// false with a message naming the element and member when the text is no friend list.
bool Parse(const std::string& text, std::vector<MyFriend>& friends, std::string& error);

// What reading the file found. A file that is no friend list is never wiped: it is
// renamed aside (keptAside names where) and the list reads as empty.
struct ReadResult {
  std::vector<MyFriend> friends;
  bool found = false;
  std::string error;
  std::filesystem::path keptAside;
};
ReadResult Read(const std::filesystem::path& file);

// Writes the list as a whole file or not at all (a temporary file beside it,
// flushed to the disk, then renamed over it); an empty list deletes the file.
// The error message names the file; empty on success.
std::string Write(const std::filesystem::path& file, const std::vector<MyFriend>& friends);

// Adds the friend, or renames the one with that user id (its block flag stays).
void AddOrUpdate(std::vector<MyFriend>& friends, const MyFriend& added);

}  // namespace friend_file
}  // namespace ef
