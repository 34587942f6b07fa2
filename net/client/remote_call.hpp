#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/value.hpp"
#include "net/client/net_stream.hpp"
#include "net/client/net_types.hpp"
#include "net/client/network_identity.hpp"
#include "net/proto/call_rules.hpp"

namespace ef::net {

// Remote calls and state streams as typed constants: the game declares each of
// its calls once (game/online/room_protocol.hpp) with its argument types, target
// and buffering, so a misspelt name or a wrong argument does not compile. Who
// may send a call is the rule of net/proto/call_rules.hpp, which the server
// enforces too; a constant takes its rule from there, and a name missing there
// does not compile either.

// The sender rule of a call of the shared table; only names the table has reach the end.
consteval wire::CallSender SenderRuleOf(std::string_view name) {
  const wire::CallRule* rule = wire::FindCallRule(name);
  if (!rule) throw "the call is not in net/proto/call_rules.hpp";
  return rule->sender;
}

template <typename... A>
struct CallDef {
  consteval CallDef(std::string_view callName, RpcTarget callTarget, bool isBuffered)
      : name(callName), target(callTarget), buffered(isBuffered), sender(SenderRuleOf(callName)) {}
  std::string_view name;
  RpcTarget target;
  bool buffered;
  wire::CallSender sender;
};

// Sends a call of the table to the object's components on the call's target.
template <typename... A>
bool Send(NetworkIdentity& view, const CallDef<A...>& call, std::type_identity_t<A>... args) {
  return view.Rpc(std::string(call.name), call.target, std::vector<Value>{Value(std::move(args))...},
                  call.buffered);
}

// Why actor `sender` may not send the call to the view in a room hosted by
// `hostActor` ("" when it may): the call is not one of the protocol, or its rule forbids it.
std::string RefusedCall(std::string_view name, int sender, int hostActor, int viewId);

// A state stream of the table: its values in order, written and read alike.
template <typename... A>
struct StreamDef {
  std::string_view object;
};

template <typename... A>
void Exchange(NetStream& stream, const StreamDef<A...>&, std::type_identity_t<A>&... fields) {
  (stream.Serialize(fields), ...);
}

}  // namespace ef::net
