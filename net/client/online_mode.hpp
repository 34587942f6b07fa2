#pragma once

#include <functional>

namespace ef::net {

// Whether the game is being played online. The game mode state lives in the
// game, which the service does not include: the game hands in how to ask.
class OnlineMode {
 public:
  static void SetQuery(std::function<bool()> query) { Query() = std::move(query); }
  // False until a query is set.
  static bool IsOnline() { return Query() && Query()(); }

 private:
  static std::function<bool()>& Query();
};

}  // namespace ef::net
