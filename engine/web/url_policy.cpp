/*
 * Splits a web address into its parts and decides whether the game may fetch it. CheckUrl refuses
 * whatever ParseWebAddress cannot read, then applies the policy to the scheme and host. Failures
 * come back as text for the caller to show or log.
 */
#include "engine/web/url_policy.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace ef {
namespace {

std::string Lower(std::string s) {
  // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool PlainHostChar(unsigned char c) { return std::isalnum(c) || c == '.' || c == '-'; }

}  // namespace

std::optional<WebAddress> ParseWebAddress(const std::string& url, std::string& error) {
  if (url.size() > 2048) {
    error = "the address is longer than 2048 characters";
    return std::nullopt;
  }
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c >= 0x7F; })) {
    error = "the address holds a blank, a control or a non-ASCII character";
    return std::nullopt;
  }
  auto sep = url.find("://");
  if (sep == std::string::npos) {
    error = "the address has no scheme";
    return std::nullopt;
  }
  WebAddress a;
  a.scheme = Lower(url.substr(0, sep));
  if (a.scheme != "https" && a.scheme != "http") {
    error = "only http and https addresses are fetched, not \"" + a.scheme + "\"";
    return std::nullopt;
  }
  std::string rest = url.substr(sep + 3);
  // The authority ends at the first of these three, so "host?x=/b" splits into "host" and the path
  // "?x=/b".
  auto slash = rest.find_first_of("/?#");
  std::string authority = rest.substr(0, slash);
  a.path = slash == std::string::npos ? "" : rest.substr(slash);
  // Only the authority is searched, so an @ later in the path is accepted.
  if (authority.find('@') != std::string::npos) {
    error = "the address carries a user name";
    return std::nullopt;
  }
  auto colon = authority.find(':');
  a.host = Lower(authority.substr(0, colon));
  if (colon != std::string::npos) {
    std::string port = authority.substr(colon + 1);
    // The number must use up the whole text, so "80x" is refused, and so is an empty port after a
    // colon. A written 0 is refused too, since port 0 stands for the scheme's own.
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), a.port);
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || a.port < 1 ||
        a.port > 65535) {
      error = "the port \"" + port + "\" is not a number from 1 to 65535";
      return std::nullopt;
    }
  }
  if (a.host.empty() || !std::all_of(a.host.begin(), a.host.end(), PlainHostChar)) {
    error = "the host \"" + a.host + "\" is not a plain host name";
    return std::nullopt;
  }
  return a;
}

std::string CheckUrl(const std::string& url, const UrlPolicy& policy) {
  std::string error;
  auto address = ParseWebAddress(url, error);
  if (!address) return "\"" + url + "\": " + error;
  if (address->scheme == "http") {
    if (policy.allowLoopbackHttp && address->host == "127.0.0.1") return {};
    return "\"" + url + "\": plain http is refused; the game fetches https only";
  }
  // The parsed host is lower case and the match is exact, so entries must be listed in lower case
  // and a subdomain needs its own entry.
  if (std::find(policy.hosts.begin(), policy.hosts.end(), address->host) == policy.hosts.end())
    return "\"" + url + "\": the host \"" + address->host + "\" is not one of the configured hosts";
  return {};
}

}  // namespace ef
