/*
 * Turns the typed call definitions of the room protocol into a table that can be searched at run
 * time, and checks handlers against it. RoomCalls builds the table once, FindRoomCall searches it
 * by name, and HandlesRoomCall compares an entry's parameter kinds with those of the operation a
 * type has registered.
 */
#include "game/online/room_protocol.hpp"

#include <fmt/format.h>

#include "engine/core/type_registry.hpp"
#include "net/client/net_types.hpp"

namespace ef {
namespace {

// Anything but bool and int counts as String, so a call with a new argument type needs its own
// branch here first.
template <typename A>
constexpr ValueKind KindOfParam() {
  if constexpr (std::is_same_v<A, bool>)
    return ValueKind::Bool;
  else if constexpr (std::is_same_v<A, int>)
    return ValueKind::Int;
  else
    return ValueKind::String;
}

// Expands the argument types in order: DestroyNetwork, a CallDef<int, S>, gives {Int, String}, and
// a call without arguments gives an empty list.
template <typename... A>
CallEntry Entry(const CallDef<A...>& call, std::string_view boundTo) {
  return CallEntry{call.name, {KindOfParam<A>()...}, call.target, call.buffered, call.sender, boundTo};
}

}  // namespace

const std::vector<CallEntry>& RoomCalls() {
  using namespace calls;
  // Being static, the table is built on the first call and stays put, which keeps the pointers
  // from FindRoomCall valid.
  static const std::vector<CallEntry> table{
      Entry(PunCharacterChosen, "NetworkController"),
      Entry(IsReadyMasterNetwork, "NetworkController"),
      Entry(IsReadyAnotherPlayerNetwork, "NetworkController"),
      Entry(SendMessageNetwork, "ChatLobby"),
      Entry(InviteToBeFriend, "FriendManager"),
      Entry(InviteToBeFriendAccepted, "FriendManager"),
      Entry(InviteToBeFriendDeclined, "FriendManager"),
      Entry(ShowNickname, "character"),
      Entry(flip, "character"),
      Entry(PunCheck, "character wardrobe"),
      Entry(ParentCustomChar, "character wardrobe"),
      Entry(DestroyNetwork, "diamond"),
      Entry(PunSendExpression, "emoji system"),
      Entry(MessageNetwork, "NetworkPlayerManager"),
      Entry(DoorFire, "NetworkPlayerManager"),
      Entry(DoorIce, "NetworkPlayerManager"),
      Entry(Win, "NetworkPlayerManager"),
      Entry(InstantiateKimCuong, "NetworkPlayerManager"),
      Entry(MasterInstantiated, "NetworkPlayerManager"),
      Entry(PauseAnotherPlayer, "NetworkPlayerManager"),
      Entry(RestartButtonAnotherPlayerNetwork, "NetworkPlayerManager"),
      Entry(RestartLevelNetwork, "NetworkPlayerManager"),
      Entry(IsFinishedLevel, "NetworkPlayerManager"),
      Entry(MasterPlayerNetwork, "restart vote panel"),
      Entry(OtherPlayerNetwork, "restart vote panel"),
      Entry(PunBothPlayerSeeInterstitalAds, "restart vote panel"),
      Entry(CloseNetwork, "restart vote panel"),
      Entry(IsReadyNetwork, "next-level panel"),
      Entry(PunBothPlayerSeeInterstitalAds, "next-level panel"),
      Entry(PunOtherConfirm, "game over panel"),
  };
  return table;
}

// The first match wins. PunBothPlayerSeeInterstitalAds is listed for two panels, so a search gives
// the restart vote panel's entry; the parameters are the same in both.
const CallEntry* FindRoomCall(std::string_view name) {
  for (const CallEntry& entry : RoomCalls())
    if (entry.name == name) return &entry;
  return nullptr;
}

// The reason goes to why only on failure, and why may be null.
bool HandlesRoomCall(const TypeInfo& type, std::string_view call, std::string* why) {
  const CallEntry* entry = FindRoomCall(call);
  if (!entry) {
    if (why) *why = fmt::format("\"{}\" is not a call of the room protocol", call);
    return false;
  }
  const OpInfo* op = type.FindOp(call);
  if (!op) {
    if (why) *why = fmt::format("{} has no operation {}", type.name, call);
    return false;
  }
  // Number, order and kinds must all agree: (String, Int) does not answer a call that carries
  // (Int, String).
  if (op->params != entry->params) {
    std::vector<std::string> want, got;
    for (ValueKind k : entry->params) want.push_back(ValueKindName(k));
    for (ValueKind k : op->params) got.push_back(ValueKindName(k));
    if (why)
      *why = fmt::format("{}.{} takes ({}), the call carries ({})", type.name, call, fmt::join(got, ", "),
                         fmt::join(want, ", "));
    return false;
  }
  return true;
}

}  // namespace ef
