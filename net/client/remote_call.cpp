/*
 * Looks a call's name up in the shared rule table and words the reason when its sender may not
 * send it.
 */
#include "net/client/remote_call.hpp"

#include <fmt/format.h>

namespace ef::net {

std::string RefusedCall(std::string_view name, int sender, int hostActor, int viewId) {
  const wire::CallRule* rule = wire::FindCallRule(name);
  if (!rule) return "it is not a call of the room protocol";
  // The id is tested first, so a negative one is never cast to unsigned.
  if (viewId <= 0 || wire::MaySend(rule->sender, sender, hostActor, static_cast<uint32_t>(viewId))) return "";
  return fmt::format("actor {} may not send it: it comes from {} only", sender, wire::ToString(rule->sender));
}

}  // namespace ef::net
