#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace ef {

class Text;

// The news line of the menu: yesterday's text from the cache at once, today's when
// the download arrives. An empty download shows noNewsText; a failed one changes nothing.
class NewsFeed : public Component {
 public:
  std::string myNewsURL;  // empty: the configured news address
  Ref<Text> newsFeed;
  std::string noNewsText = "No news today";
  std::string myText;

  void Start() override;
  void Show(const std::string& text);
};

// Compares the version file on the web with this build's version and tells the
// scene which it is. Blanks and line breaks around the downloaded text do not count.
class CheckVersion : public Component {
 public:
  std::string URLVersionControl;  // empty: the configured version address
  std::string URLStore;           // empty: the configured store page
  std::string CURRENT_VERSION;    // empty: this build's version
  Event<> onVersionUpdated, onVersionOutdated;
  std::string latestVersion;  // the last version read from the web

  void Start() override;
  void Compare(const std::string& reply);
  void QuitApplication();
  void Store();
};

// The subscriber to push messages. The desktop has no push service: messages come from
// a local source (assets/config/push.json) and are only logged.
class PushMessages : public Component {
 public:
  int received = 0;

  void Start() override;
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const std::string& from, const std::string& text);
};

}  // namespace ef
