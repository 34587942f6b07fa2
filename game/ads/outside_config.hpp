#pragma once

#include <string>

#include "engine/render/picture_decoder.hpp"
#include "engine/web/url_policy.hpp"
#include "engine/web/web_client.hpp"

namespace ef {

// The web addresses of the game's outward-facing parts, from assets/config/web.json:
// nothing of them is written in code. Hosts lists every host the game may fetch from
// or open in the browser.
struct OutsideConfig {
  UrlPolicy policy;
  int timeoutMs = 5000;
  size_t maxBytes = 64 * 1024;
  PictureLimits pictures{1 << 20, 4096};  // the logo and the more-apps icons
  std::string news, version, moreApps, store, storePage, facebook, instagram, logo;
};

// Read once per asset folder; a missing or broken file logs once, naming file and
// field, and leaves the addresses empty (nothing is fetched or opened).
const OutsideConfig& Outside();
void ReloadOutside();

// A request for one of the configured resources, with its limits.
WebRequest OutsideRequest(const std::string& url);
// A request for a picture (the logo, an icon), with the picture byte cap.
WebRequest PictureRequest(const std::string& url);

// Empty when a page may be opened in the browser (https on a configured host);
// otherwise why not, naming the address.
std::string CheckOutsidePage(const std::string& url);

// Opens a page in the browser only when it is https on a configured host (through
// xdg-open, one argument, no shell); false and a logged reason otherwise.
bool OpenOutsideUrl(const std::string& url);

// A store package id as the more-apps lists give it: letters, digits, "." and "_".
bool IsPackageId(const std::string& id);

}  // namespace ef
