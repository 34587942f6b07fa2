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

namespace ef {
struct TypeInfo;
}

namespace ef::net {

// The one list of what the two devices of a match say to each other: every
// remote call with its argument types, target and buffering, the game's two
// state streams, the names given to networked objects and the element words on
// the wire. Code sends calls through these constants, so a misspelt call name
// or a wrong argument does not compile. Who may send each call is the rule of
// net/proto/call_rules.hpp, which the server enforces too; a constant takes its
// rule from there, and a name missing there does not compile either.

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

namespace calls {
using S = std::string;
constexpr RpcTarget All = RpcTarget::All, Others = RpcTarget::Others;
// Lobby phase, bound to the menu scene's objects.
inline constexpr CallDef<S> PunCharacterChosen{"PunCharacterChosen", Others, true};  // "Fire" or "Water"
inline constexpr CallDef<bool> IsReadyMasterNetwork{"IsReadyMasterNetwork", All, true};
inline constexpr CallDef<bool> IsReadyAnotherPlayerNetwork{"IsReadyAnotherPlayerNetwork", All, false};
inline constexpr CallDef<S, S> SendMessageNetwork{"SendMessageNetwork", All, false};  // message, nickname
inline constexpr CallDef<S, S> InviteToBeFriend{"InviteToBeFriend", Others, false};   // nickname, user id
inline constexpr CallDef<> InviteToBeFriendAccepted{"InviteToBeFriendAccepted", Others, false};
inline constexpr CallDef<> InviteToBeFriendDeclined{"InviteToBeFriendDeclined", Others, false};
// Level phase: characters, their wardrobe, diamonds and the emoji system.
inline constexpr CallDef<S> ShowNickname{"ShowNickname", All, true};
inline constexpr CallDef<> flip{"flip", All, false};
inline constexpr CallDef<S, S, S> PunCheck{"PunCheck", Others, true};  // glasses, hat, shoes
inline constexpr CallDef<> ParentCustomChar{"ParentCustomChar", All, true};
inline constexpr CallDef<int, S> DestroyNetwork{"DestroyNetwork", All, true};       // index, tag
inline constexpr CallDef<S, S> PunSendExpression{"PunSendExpression", All, false};  // emoji, tag
// Level phase: the in-level match manager.
inline constexpr CallDef<S, S> MessageNetwork{"MessageNetwork", All, false};  // message, "Fire"/"Ice"/""
inline constexpr CallDef<bool> DoorFire{"DoorFire", All, false};
inline constexpr CallDef<bool> DoorIce{"DoorIce", All, false};
inline constexpr CallDef<bool> Win{"Win", All, false};
inline constexpr CallDef<> InstantiateKimCuong{"InstantiateKimCuong", All, true};
inline constexpr CallDef<> MasterInstantiated{"MasterInstantiated", All, true};
inline constexpr CallDef<bool> PauseAnotherPlayer{"PauseAnotherPlayer", Others, false};
inline constexpr CallDef<bool> RestartButtonAnotherPlayerNetwork{"RestartButtonAnotherPlayerNetwork", Others,
                                                                 false};
inline constexpr CallDef<> RestartLevelNetwork{"RestartLevelNetwork", All, false};
// The host's partner came back after the level was finished; nothing answers it.
inline constexpr CallDef<bool> IsFinishedLevel{"IsFinishedLevel", All, true};
// Level phase: the outcome panels.
inline constexpr CallDef<bool> MasterPlayerNetwork{"MasterPlayerNetwork", All, false};
inline constexpr CallDef<bool> OtherPlayerNetwork{"OtherPlayerNetwork", All, false};
inline constexpr CallDef<> PunBothPlayerSeeInterstitalAds{"PunBothPlayerSeeInterstitalAds", All, false};
inline constexpr CallDef<> CloseNetwork{"CloseNetwork", All, false};
inline constexpr CallDef<bool> IsReadyNetwork{"IsReadyNetwork", All, false};
inline constexpr CallDef<> PunOtherConfirm{"PunOtherConfirm", Others, true};
}  // namespace calls

// A call of the table as data: for checks of the handlers that answer it.
struct CallEntry {
  std::string_view name;
  std::vector<ValueKind> params;
  RpcTarget target;
  bool buffered;
  wire::CallSender sender;
  std::string_view boundTo;  // the object whose components handle it
};
const std::vector<CallEntry>& RoomCalls();
const CallEntry* FindRoomCall(std::string_view name);
// Why actor `sender` may not send the call to the view in a room hosted by
// `hostActor` ("" when it may): the call is not in the table, or its rule forbids it.
std::string RefusedCall(std::string_view name, int sender, int hostActor, int viewId);
// Whether the registered type answers the call with the table's parameter kinds; why not otherwise.
bool HandlesRoomCall(const TypeInfo& type, std::string_view call, std::string* why);

// A state stream of the table: its values in order, written and read alike.
template <typename... A>
struct StreamDef {
  std::string_view object;
};

template <typename... A>
void Exchange(NetStream& stream, const StreamDef<A...>&, std::type_identity_t<A>&... fields) {
  (stream.Serialize(fields), ...);
}

namespace streams {
inline constexpr StreamDef<std::string, int> ChooseLevel{"ChooseLevel"};      // levelName, indice
inline constexpr StreamDef<bool, bool> NextLevelNetwork{"NextLevelNetwork"};  // ready, playerAbandoned
}  // namespace streams

// Names given to network-instantiated objects by their creator.
namespace object_names {
inline constexpr std::string_view PlayerIceNetwork = "PlayerIceNetwork";
inline constexpr std::string_view PlayerFireNetwork = "PlayerFireNetwork";
inline constexpr std::string_view CanvasNextLevelNetwork = "CanvasNextLevelNetwork";
}  // namespace object_names

// Three pairs of words name the two elements, each in its own place only.
namespace words {
// The argument of "PunCharacterChosen" and the chosen character of the game mode state.
inline constexpr std::string_view ChosenFire = "Fire", ChosenWater = "Water";
// The colour argument of "MessageNetwork".
inline constexpr std::string_view ColourFire = "Fire", ColourIce = "Ice";
// The tag arguments of "DestroyNetwork" and "PunSendExpression".
inline constexpr std::string_view TagFire = "Player", TagIce = "PlayerIce";
}  // namespace words

}  // namespace ef::net
