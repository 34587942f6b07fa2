#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "net/proto/protocol_version.hpp"

namespace ef::wire {

// Who may send a remote call. The server refuses a call from anyone else, and
// the receiving device drops one that breaks its rule, so a player cannot make
// the partner's device run what only the host or the object's owner decides.
enum class CallSender {
  AnyMember,  // either player says it: chat, readiness, doors, votes
  Host,       // the room host decides: elements, the diamonds, restarts
  Owner,      // the device that controls the object the call is bound to
};

// What a call carries. Chat-like calls bring a player's own words to the
// partner's screen: the server bounds their length and how many a member sends.
enum class CallKind {
  Game,  // the course of the match: doors, readiness, votes
  Chat,  // chat lines, expressions and friend requests
};

struct CallRule {
  std::string_view name;
  CallSender sender;
  CallKind kind = CallKind::Game;
};

// Every remote call of the game with its sender rule. game/online/room_protocol.hpp
// gives the same calls their argument types; its constants take their rule from here.
inline constexpr std::array kCallRules{
    // Lobby phase. The non-host says it is ready, and either player asks to be friends.
    CallRule{"PunCharacterChosen", CallSender::Host},
    CallRule{"IsReadyMasterNetwork", CallSender::Host},
    CallRule{"IsReadyAnotherPlayerNetwork", CallSender::AnyMember},
    CallRule{"SendMessageNetwork", CallSender::AnyMember, CallKind::Chat},
    CallRule{"InviteToBeFriend", CallSender::AnyMember, CallKind::Chat},
    CallRule{"InviteToBeFriendAccepted", CallSender::AnyMember, CallKind::Chat},
    CallRule{"InviteToBeFriendDeclined", CallSender::AnyMember, CallKind::Chat},
    // A character and its wardrobe speak only for the device that plays it.
    CallRule{"ShowNickname", CallSender::Owner},
    CallRule{"flip", CallSender::Owner},
    CallRule{"PunCheck", CallSender::Owner},
    CallRule{"ParentCustomChar", CallSender::Owner},
    // Each device sees both characters touch a diamond, and either emoji object may send.
    CallRule{"DestroyNetwork", CallSender::AnyMember},
    CallRule{"PunSendExpression", CallSender::AnyMember, CallKind::Chat},
    // The match manager: each device reports its own door, death and the win.
    CallRule{"MessageNetwork", CallSender::AnyMember, CallKind::Chat},
    CallRule{"DoorFire", CallSender::AnyMember},
    CallRule{"DoorIce", CallSender::AnyMember},
    CallRule{"Win", CallSender::AnyMember},
    CallRule{"InstantiateKimCuong", CallSender::Host},
    CallRule{"MasterInstantiated", CallSender::Host},
    CallRule{"PauseAnotherPlayer", CallSender::AnyMember},
    CallRule{"RestartButtonAnotherPlayerNetwork", CallSender::AnyMember},
    CallRule{"RestartLevelNetwork", CallSender::Host},
    CallRule{"IsFinishedLevel", CallSender::Host},
    // The outcome panels: the host's restart vote is the host's, the rest are either player's.
    CallRule{"MasterPlayerNetwork", CallSender::Host},
    CallRule{"OtherPlayerNetwork", CallSender::AnyMember},
    CallRule{"PunBothPlayerSeeInterstitalAds", CallSender::AnyMember},
    CallRule{"CloseNetwork", CallSender::AnyMember},
    CallRule{"IsReadyNetwork", CallSender::AnyMember},
    CallRule{"PunOtherConfirm", CallSender::AnyMember},
};

constexpr const CallRule* FindCallRule(std::string_view name) {
  for (const CallRule& rule : kCallRules)
    if (rule.name == name) return &rule;
  return nullptr;
}

constexpr bool IsChat(const CallRule& rule) { return rule.kind == CallKind::Chat; }

// Whether actor `sender` may send a call under `rule` to the object with this
// view id, in a room whose host is `hostActor`.
constexpr bool MaySend(CallSender rule, int sender, int hostActor, uint32_t viewId) {
  switch (rule) {
    case CallSender::AnyMember:
      return true;
    case CallSender::Host:
      return sender == hostActor;
    case CallSender::Owner:
      return sender == ViewController(viewId, hostActor);
  }
  return false;
}

constexpr const char* ToString(CallSender rule) {
  switch (rule) {
    case CallSender::AnyMember:
      return "any member";
    case CallSender::Host:
      return "the host";
    case CallSender::Owner:
      return "the object's owner";
  }
  return "?";
}

}  // namespace ef::wire
