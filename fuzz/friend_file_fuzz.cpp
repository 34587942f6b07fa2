// Any bytes given as a friend list file are refused with a message or read as a
// list that writes back as printable ASCII and then reads and writes again unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/online/friend_list_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ef::MyFriend> friends, again;
  std::string error;
  if (!ef::friend_file::Parse(text, friends, error)) {
    if (error.empty() || !friends.empty()) std::abort();
    return 0;
  }
  const std::string written = ef::friend_file::Serialize(friends);
  for (unsigned char c : written)
    if (c < 0x20 || c > 0x7e) std::abort();
  if (!ef::friend_file::Parse(written, again, error)) std::abort();
  // Written once, a list is plain ASCII and comes back the same byte for byte.
  if (ef::friend_file::Serialize(again) != written) std::abort();
  return 0;
}
