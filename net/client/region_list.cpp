/*
 * Turns a JSON file into the list of regions, all or nothing: the first bad entry discards those
 * already read and gives the local fallback with an error. Checks run from the file down to the
 * single field, so the conversions that build a Region only see values of the right type and
 * range.
 */
#include "net/client/region_list.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

namespace ef::net {
namespace {

RegionList LocalOnly(std::string error) {
  RegionList list;
  list.regions.push_back(Region{kLocalRegion, "127.0.0.1", kLocalPort});
  list.error = std::move(error);
  return list;
}

}  // namespace

// The first match wins, so a later duplicate of a code is not found. The pointer lasts until the
// list changes or goes away.
const Region* RegionList::Find(const std::string& code) const {
  for (const auto& region : regions)
    if (region.code == code) return &region;
  return nullptr;
}

RegionList LoadRegionList(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return LocalOnly(fmt::format("{}: cannot be read", file.string()));
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {  // overflowing numbers are out_of_range
    return LocalOnly(fmt::format("{}: {}", file.string(), e.what()));
  }
  // The order matters: this runs outside the try block, and indexing an array root by name would
  // throw.
  if (!root.is_object() || !root.contains("regions") || !root["regions"].is_array())
    return LocalOnly(fmt::format("{}: regions: expected a list", file.string()));
  RegionList list;
  const auto& regions = root["regions"];
  for (size_t i = 0; i < regions.size(); ++i) {
    const auto& entry = regions[i];
    const std::string at = fmt::format("{}: regions[{}]", file.string(), i);
    if (!entry.is_object())
      return LocalOnly(at + ": expected an object with \"code\", \"host\" and \"port\"");
    for (const char* key : {"code", "host"}) {
      auto it = entry.find(key);
      if (it == entry.end() || !it->is_string() || it->get<std::string>().empty())
        return LocalOnly(fmt::format("{}: {}: expected a non-empty string", at, key));
    }
    auto port = entry.find("port");
    // Compared as 64 bits before narrowing, since 65537 cast straight to uint16_t would become
    // port 1.
    if (port == entry.end() || !port->is_number_unsigned() || port->get<std::uint64_t>() < 1 ||
        port->get<std::uint64_t>() > 65535)
      return LocalOnly(at + ": port: expected a whole number from 1 to 65535");
    list.regions.push_back(Region{entry["code"].get<std::string>(), entry["host"].get<std::string>(),
                                  static_cast<uint16_t>(port->get<std::uint64_t>())});
  }
  // An entry with the local code replaces this default address.
  if (!list.Find(kLocalRegion)) list.regions.push_back(Region{kLocalRegion, "127.0.0.1", kLocalPort});
  return list;
}

}  // namespace ef::net
