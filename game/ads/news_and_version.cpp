/*
 * Brings outside text into the game through a news line, a version check and a reader of push
 * messages. NewsFeed and CheckVersion send their requests through FetchFor and handle the body in
 * a callback, using their own address or, when it is empty, the configured one. PushMessages makes
 * no request: it reads a local file once at start and passes the entries to its two handlers.
 */
#include "game/ads/news_and_version.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "engine/resources/assets.hpp"
#include "engine/ui/text.hpp"
#include "engine/web/web_cache.hpp"
#include "engine/web/web_system.hpp"
#include "game/ads/outside_config.hpp"

namespace ef {
namespace {

// For blanks only, `first` stops at the end and `last` at the beginning; the comparison catches
// that reversed range and gives an empty string. " 1.2\n" becomes "1.2".
std::string Trim(const std::string& s) {
  auto first = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
  auto last = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); }).base();
  return first < last ? std::string(first, last) : std::string();
}

// Keeps a web page that was served in place of the version file from being taken for a version:
// "1.4.0-rc1" passes, "<html>" fails at its first character.
bool LooksLikeVersion(const std::string& v) {
  return !v.empty() && v.size() <= 32 && std::all_of(v.begin(), v.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '+' || c == '_';
  });
}

// Fetches `url` for a component; the reply reaches it only while it still exists.
template <typename C, typename F>
void FetchFor(C* self, const std::string& url, F onReply) {
  WebClient* web = WebSystem::Current();
  if (!web || url.empty()) return;
  // The callback holds this reference and hands the component to `onReply` as an argument, so
  // handlers must not capture `this` themselves.
  Ref<C> alive(self);
  web->Get(OutsideRequest(url), [alive, onReply](const WebReply& reply) {
    if (!reply.ok) {
      LogError("{}", reply.error);
      return;
    }
    if (alive) onReply(*alive, reply.body);
  });
}

}  // namespace

void NewsFeed::Start() {
  if (auto cached = WebCache::Read("news")) Show(*cached);
  FetchFor(this, myNewsURL.empty() ? Outside().news : myNewsURL, [](NewsFeed& self, const std::string& body) {
    // This check comes before the cache write, so a refused body leaves the earlier cached news in
    // place for the next start.
    if (FirstNonUtf8(body) != std::string::npos) {
      LogError("{}: the news is not UTF-8 text and is not shown", self.myNewsURL);
      return;
    }
    WebCache::Write("news", body);
    self.Show(body);
  });
}

void NewsFeed::Show(const std::string& text) {
  myText = text;
  // myText keeps the text as it came; only the label gets the trimmed form, and a text of blanks
  // counts as no news.
  if (newsFeed) newsFeed->text = Trim(text).empty() ? noNewsText : Trim(text);
}

void CheckVersion::Start() {
  if (CURRENT_VERSION.empty()) CURRENT_VERSION = EF_GAME_VERSION;
  FetchFor(this, URLVersionControl.empty() ? Outside().version : URLVersionControl,
           [](CheckVersion& self, const std::string& body) { self.Compare(body); });
}

void CheckVersion::Compare(const std::string& reply) {
  std::string version = Trim(reply);
  if (!LooksLikeVersion(version)) {
    LogError("the version file holds no version (\"{}\")", version.substr(0, 40));
    return;
  }
  // Set before the events fire, so their listeners can already read it.
  latestVersion = version;
  // The test is for equality, not order: for a build 1.4.0, both 1.3.9 and 1.5.0 raise
  // onVersionOutdated.
  if (version != Trim(CURRENT_VERSION)) {
    onVersionOutdated.Invoke();
    LogDebug("<color=red>There is an updated version.: </Color>{}", version);
  } else {
    onVersionUpdated.Invoke();
    LogDebug("<color=yellow>You have the updated version!: </Color>{}", version);
  }
}

void CheckVersion::QuitApplication() { Application::Quit(); }

void CheckVersion::Store() { OpenOutsideUrl(URLStore.empty() ? Outside().store : URLStore); }

void PushMessages::Start() {
  auto file = AssetRoot() / "config" / "push.json";
  auto text = ReadFile(file);
  if (!text) return;
  // With exceptions turned off, a syntax error gives a discarded value, which is not an object and
  // so ends in the same branch as a wrong top-level type.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    LogError("{}: not a JSON object; no push messages", file.string());
    return;
  }
  if (j.contains("token") && j["token"].is_string()) OnTokenReceived(j["token"].get<std::string>());
  if (!j.contains("messages")) return;
  if (!j["messages"].is_array()) {
    LogError("{}: \"messages\" is not a list", file.string());
    return;
  }
  // The limit counts list positions, so a skipped entry still uses up one of the 20.
  for (size_t i = 0; i < j["messages"].size() && i < 20; ++i) {
    const auto& m = j["messages"][i];
    // A missing "from" is replaced by null and fails the same test as a sender of the wrong type.
    // The read of m["from"] below relies on this, because the const operator[] needs an existing
    // key.
    if (!m.is_object() || !m.value("from", nlohmann::json()).is_string()) {
      LogError("{}: messages[{}] has no sender", file.string(), i);
      continue;
    }
    OnMessageReceived(m["from"].get<std::string>(), m.value("text", ""));
  }
}

void PushMessages::OnTokenReceived(const std::string& token) {
  // The token identifies the device to the push service; only its length is logged.
  LogDebug("push: received a registration token ({} characters)", token.size());
}

void PushMessages::OnMessageReceived(const std::string& from, const std::string& text) {
  ++received;
  LogDebug("Received a new message from: {}", from);
  if (!text.empty()) LogDebug("push message: {}", text);
}

EF_COMPONENT(NewsFeed) {
  t.Field("myNewsURL", &NewsFeed::myNewsURL)
      .Field("newsFeed", &NewsFeed::newsFeed)
      .Field("noNewsText", &NewsFeed::noNewsText)
      .Field("myText", &NewsFeed::myText);
}

EF_COMPONENT(CheckVersion) {
  t.Field("URLVersionControl", &CheckVersion::URLVersionControl)
      .Field("URLStore", &CheckVersion::URLStore)
      .Field("CURRENT_VERSION", &CheckVersion::CURRENT_VERSION)
      .Field("onVersionUpdated", &CheckVersion::onVersionUpdated)
      .Field("onVersionOutdated", &CheckVersion::onVersionOutdated)
      .Field("latestVersion", &CheckVersion::latestVersion)
      .Op("QuitApplication", &CheckVersion::QuitApplication)
      .Op("Store", &CheckVersion::Store);
}

EF_COMPONENT(PushMessages) { t.Field("received", &PushMessages::received); }

}  // namespace ef
