#include "engine/platform/open_url.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/per_engine.hpp"
#include "engine/core/statics.hpp"

extern char** environ;

namespace ef {
namespace {

// Each engine is a device and keeps what it asked to open.
std::vector<std::string>& Opened() {
  static PerEngine<std::vector<std::string>> urls;
  return urls.Value();
}

bool IsWebAddress(const std::string& url) {
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  return web && std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x21 || c == 0x7F; });
}

}  // namespace

void OpenUrl(const std::string& url) {
  Opened().push_back(url);
  if (!IsWebAddress(url)) {
    LogError("not opening \"{}\": only http and https addresses open", url);
    return;
  }
  if (Application::isHeadless) return;
  // The address is one argument of the program, never read by a shell.
  char program[] = "xdg-open";
  std::string argument = url;
  char* argv[] = {program, argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    LogError("\"{}\" did not open: xdg-open could not start", url);
    return;
  }
  // xdg-open hands the page to the browser and ends at once.
  waitpid(pid, nullptr, 0);
}

const std::vector<std::string>& OpenedUrls() { return Opened(); }

void ClearOpenedUrls() { Opened().clear(); }

EF_STATIC_RESET(OpenUrl) { ClearOpenedUrls(); }

}  // namespace ef
