#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ef::net {

struct Region {
  std::string code;
  std::string host;
  uint16_t port = 0;
};

// Region "local" is this machine; the game serves it itself when nothing answers.
inline constexpr const char* kLocalRegion = "local";
inline constexpr uint16_t kLocalPort = 7777;

struct RegionList {
  std::vector<Region> regions;  // always holds "local"
  std::string error;            // why the file was not (wholly) used; empty when it was
  const Region* Find(const std::string& code) const;
};

// Reads {"regions": [{"code", "host", "port"}...]}; on any error the list is
// just "local" and error names the file and field.
RegionList LoadRegionList(const std::filesystem::path& file);

}  // namespace ef::net
