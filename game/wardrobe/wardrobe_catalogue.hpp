#pragma once

#include <string>
#include <vector>

namespace ef {

enum class WardrobeCategory { Hat, Glasses, Shoes };

// One item both heroes can wear, known by its display name.
struct WardrobeItem {
  std::string name;
  WardrobeCategory category;
};

// The nine items, hats, glasses and shoes in that order.
const std::vector<WardrobeItem>& WardrobeCatalogue();
// The item of exactly this name, or null: names from a save or a peer must match a
// catalogue name exactly.
const WardrobeItem* FindWardrobeItem(const std::string& name);
// "Yellow Football Boots" → "yellowfootballboots": lower case, blanks removed.
std::string NormalisedName(const std::string& name);
// The item's front view (standing) and side view (running) pictures.
std::string FrontView(const std::string& name);
std::string SideView(const std::string& name);
// "Hat", "Glasses" or "Shoes", as the worn-item keys spell them.
const char* CategoryWord(WardrobeCategory category);

// The ownership digest: MD5 of the UTF-8 name followed by the 13-character text of
// assets/config/wardrobe.json, as 32 lowercase hexadecimal digits.
class Encripty {
 public:
  static std::string GenerateHashMd5(const std::string& input);
};

}  // namespace ef
