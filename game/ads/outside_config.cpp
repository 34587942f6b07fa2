/*
 * Loads the web addresses, allowed hosts and limits from a JSON file and applies them to requests
 * and pages. Outside reads the file on first use and keeps the result, even that of a failed read,
 * until ReloadOutside drops it. The request helpers attach the timeout and byte cap, and
 * OpenOutsideUrl lets CheckOutsidePage decide before the browser is called.
 */
#include "game/ads/outside_config.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/platform/open_url.hpp"
#include "engine/resources/assets.hpp"

namespace ef {
namespace {

std::optional<OutsideConfig>& Loaded() {
  static std::optional<OutsideConfig> config;
  return config;
}

// Starts from the defaults and replaces them field by field, so one bad field does not cost the
// rest of the file.
OutsideConfig Load() {
  OutsideConfig c;
  auto file = (AssetRoot() / "config" / "web.json").string();
  auto text = ReadFile(file);
  if (!text) {
    LogError("{}: cannot be read; nothing is fetched from the web", file);
    return c;
  }
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    LogError("{}: not a JSON object; nothing is fetched from the web", file);
    return c;
  }
  auto text_of = [&](const char* name, std::string& out) {
    if (!j.contains(name)) return;
    if (j[name].is_string())
      out = j[name].get<std::string>();
    else
      LogError("{}: \"{}\" is not a text", file, name);
  };
  if (j.contains("hosts") && j["hosts"].is_array()) {
    for (const auto& h : j["hosts"])
      if (h.is_string()) c.policy.hosts.push_back(h.get<std::string>());
  } else {
    LogError("{}: \"hosts\" is not a list of host names", file);
  }
  // Numbers out of range are pulled to the nearest limit: 50 becomes 100 and 90000 becomes 60000.
  // A value that is not an integer keeps the default.
  if (j.contains("timeoutMs") && j["timeoutMs"].is_number_integer())
    c.timeoutMs = std::clamp(j["timeoutMs"].get<int>(), 100, 60000);
  // The upper limit 4L << 20 is 4194304 bytes, or 4 MiB; a configured 100 is raised to 256.
  if (j.contains("maxBytes") && j["maxBytes"].is_number_integer())
    c.maxBytes = static_cast<size_t>(std::clamp(j["maxBytes"].get<long>(), 256L, 4L << 20));
  if (j.contains("maxPictureBytes") && j["maxPictureBytes"].is_number_integer())
    c.pictures.maxBytes = static_cast<size_t>(std::clamp(j["maxPictureBytes"].get<long>(), 256L, 8L << 20));
  if (j.contains("maxPictureSide") && j["maxPictureSide"].is_number_integer())
    c.pictures.maxSide = std::clamp(j["maxPictureSide"].get<int>(), 1, 4096);
  text_of("news", c.news);
  text_of("version", c.version);
  text_of("moreApps", c.moreApps);
  text_of("store", c.store);
  text_of("storePage", c.storePage);
  text_of("facebook", c.facebook);
  text_of("instagram", c.instagram);
  text_of("logo", c.logo);
  return c;
}

}  // namespace

// The reference points into the stored configuration, so it must not be held across ReloadOutside.
const OutsideConfig& Outside() {
  if (!Loaded()) Loaded() = Load();
  return *Loaded();
}

void ReloadOutside() { Loaded().reset(); }

WebRequest OutsideRequest(const std::string& url) { return {url, Outside().timeoutMs, Outside().maxBytes}; }

WebRequest PictureRequest(const std::string& url) {
  return {url, Outside().timeoutMs, Outside().pictures.maxBytes};
}

std::string CheckOutsidePage(const std::string& url) {
  // The browser gets https only, whatever a test allows for its own fetches.
  return CheckUrl(url, UrlPolicy{Outside().policy.hosts, false});
}

bool OpenOutsideUrl(const std::string& url) {
  // The check answers with the reason for a refusal, so an empty string means the page may be
  // opened.
  if (auto refused = CheckOutsidePage(url); !refused.empty()) {
    LogError("not opening {}", refused);
    return false;
  }
  OpenUrl(url);
  return true;
}

// Characters that would alter an address built from the id do not pass: "com.foo.bar_2" is
// accepted, "com.foo/bar" and "com.foo&x=1" are not.
bool IsPackageId(const std::string& id) {
  return !id.empty() && id.size() <= 128 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_';
  });
}

}  // namespace ef
