#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ef {

// The parts of a web address the game checks before it goes near the network.
struct WebAddress {
  std::string scheme;  // "https" or "http", lower case
  std::string host;    // lower case
  int port = 0;        // 0 = the scheme's own
  std::string path;    // from the first "/" on, may be empty
};

// Parses "scheme://host[:port][/path]"; refuses user names, blanks, control bytes and
// anything but http and https. `error` says what was wrong.
std::optional<WebAddress> ParseWebAddress(const std::string& url, std::string& error);

// Which addresses the game may fetch or open: https on the listed hosts only. Plain
// http is for a test's own server on 127.0.0.1, and only when a test switches it on.
struct UrlPolicy {
  std::vector<std::string> hosts;
  bool allowLoopbackHttp = false;
};

// Empty when `url` is allowed; otherwise why it is not, naming the address.
std::string CheckUrl(const std::string& url, const UrlPolicy& policy);

}  // namespace ef
