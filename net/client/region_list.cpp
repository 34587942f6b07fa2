#include "net/client/region_list.hpp"

#include <fmt/format.h>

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
  } catch (const nlohmann::json::parse_error& e) {
    return LocalOnly(fmt::format("{}: {}", file.string(), e.what()));
  }
  if (!root.is_object() || !root.contains("regions") || !root["regions"].is_array())
    return LocalOnly(fmt::format("{}: field \"regions\" must be an array", file.string()));
  RegionList list;
  int index = 0;
  for (const auto& entry : root["regions"]) {
    const bool ok = entry.is_object() && entry.value("code", nlohmann::json()).is_string() &&
                    entry.value("host", nlohmann::json()).is_string() &&
                    entry.value("port", nlohmann::json()).is_number_unsigned() && entry["port"] <= 65535;
    if (!ok)
      return LocalOnly(fmt::format("{}: regions[{}] needs a string \"code\", a string \"host\" and a port",
                                   file.string(), index));
    list.regions.push_back(Region{entry["code"], entry["host"], entry["port"].get<uint16_t>()});
    ++index;
  }
  if (!list.Find(kLocalRegion)) list.regions.push_back(Region{kLocalRegion, "127.0.0.1", kLocalPort});
  return list;
}

}  // namespace ef::net
