/*
 * Holds the fixed list of wearable items and derives from an item's name everything else that
 * refers to it: picture paths, the normalised form used in keys, and the ownership digest. Lookups
 * return pointers into the static list, which stay valid while the program runs. The digest also
 * depends on a text from the wardrobe config, read on first use and kept until the asset root
 * changes.
 */
#include "game/wardrobe/wardrobe_catalogue.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/resources/assets.hpp"

namespace ef {
namespace {

// The text read from the config; both the purchase and the ownership test use it.
std::string OwnershipText() {
  static std::optional<std::string> text;
  static std::filesystem::path readFrom;
  if (text && readFrom == AssetRoot()) return *text;
  readFrom = AssetRoot();
  // Set before reading, so a failed read is kept as empty text and is logged once per asset root,
  // not on every call.
  text = "";
  auto file = (AssetRoot() / "config" / "wardrobe.json").string();
  // With exceptions off, a missing or malformed file yields a value that is no object, which leads
  // to the error branch.
  auto j = nlohmann::json::parse(ReadFile(file).value_or(""), nullptr, false);
  if (j.is_object() && j.contains("ownershipText") && j["ownershipText"].is_string() &&
      j["ownershipText"].get<std::string>().size() == 13)
    text = j["ownershipText"].get<std::string>();
  else
    LogError("{}: \"ownershipText\" is not a text of 13 characters", file);
  return *text;
}

}  // namespace

const std::vector<WardrobeItem>& WardrobeCatalogue() {
  static const std::vector<WardrobeItem> items = {
      {"Beach Hat", WardrobeCategory::Hat},
      {"Fireman Hat", WardrobeCategory::Hat},
      {"Bear Hat", WardrobeCategory::Hat},
      {"Disguise", WardrobeCategory::Glasses},
      {"Turn Down", WardrobeCategory::Glasses},
      {"Nice Guy", WardrobeCategory::Glasses},
      {"Socks", WardrobeCategory::Shoes},
      {"Yellow Football Boots", WardrobeCategory::Shoes},
      {"Green Football Boots", WardrobeCategory::Shoes},
  };
  return items;
}

const WardrobeItem* FindWardrobeItem(const std::string& name) {
  const auto& items = WardrobeCatalogue();
  auto it = std::find_if(items.begin(), items.end(), [&](const WardrobeItem& i) { return i.name == name; });
  return it == items.end() ? nullptr : &*it;
}

std::string NormalisedName(const std::string& name) {
  std::string out;
  // The unsigned type matters: isspace and tolower are undefined for negative values, which a
  // plain char can hold in UTF-8 text.
  for (unsigned char c : name)
    if (!std::isspace(c)) out += static_cast<char>(std::tolower(c));
  return out;
}

// "Bear Hat" gives "wardrobe/bearhat_front".
std::string FrontView(const std::string& name) { return "wardrobe/" + NormalisedName(name) + "_front"; }
std::string SideView(const std::string& name) { return "wardrobe/" + NormalisedName(name) + "_side"; }

const char* CategoryWord(WardrobeCategory category) {
  switch (category) {
    case WardrobeCategory::Hat:
      return "Hat";
    case WardrobeCategory::Glasses:
      return "Glasses";
    case WardrobeCategory::Shoes:
      return "Shoes";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

std::string Encripty::GenerateHashMd5(const std::string& input) {
  // The text is appended after the name, so changing either gives another digest.
  std::string data = input + OwnershipText();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first, so the byte 0xAF becomes "af"; the 16 bytes of an MD5 make 32 digits.
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

}  // namespace ef
