#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.hpp"
#include "net/client/remote_call.hpp"

namespace ef {

struct TypeInfo;

// The one list of what the two devices of a match say to each other: every
// remote call of the game with its argument types, target and buffering, the
// game's two state streams, the names given to networked objects and the element
// words on the wire.

using net::CallDef;
using net::StreamDef;

namespace calls {
using S = std::string;
constexpr net::RpcTarget All = net::RpcTarget::All, Others = net::RpcTarget::Others;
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
  net::RpcTarget target;
  bool buffered;
  wire::CallSender sender;
  std::string_view boundTo;  // the object whose components handle it
};
const std::vector<CallEntry>& RoomCalls();
const CallEntry* FindRoomCall(std::string_view name);
// Whether the registered type answers the call with the table's parameter kinds; why not otherwise.
bool HandlesRoomCall(const TypeInfo& type, std::string_view call, std::string* why);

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

}  // namespace ef
