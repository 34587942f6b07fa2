/*
 * Keeps the query in a function-local static, built on first use, and empties it on a static
 * reset.
 */
#include "net/client/online_mode.hpp"

#include "engine/core/statics.hpp"

namespace ef::net {

std::function<bool()>& OnlineMode::Query() {
  static std::function<bool()> query;
  return query;
}

EF_STATIC_RESET(OnlineMode) { OnlineMode::SetQuery(nullptr); }

}  // namespace ef::net
