/*
 * Makes the online part of the game known to the engine in two passes: first the component types
 * go into the given registry, then the classes with static state to reset are enlisted. Each line
 * only names a class; the matching EF_COMPONENT or EF_STATIC_RESET block stands with the class's
 * own code, as for SetRegion and ServerSettings. The two lists are independent, so a class may
 * need a line in one, the other or both.
 */
#include "game/online/register_online.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterOnline(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, BoxMessageFollowPlayer);
  EF_REGISTER_COMPONENT(registry, BoxOrdering);
  EF_REGISTER_COMPONENT(registry, BoxResize);
  EF_REGISTER_COMPONENT(registry, BuyExpression);
  EF_REGISTER_COMPONENT(registry, CanvasEmojis);
  EF_REGISTER_COMPONENT(registry, CanvasNicknameFollowPlayer);
  EF_REGISTER_COMPONENT(registry, CanvasWaitPlayer);
  EF_REGISTER_COMPONENT(registry, ChannelControl);
  EF_REGISTER_COMPONENT(registry, ChatLobby);
  EF_REGISTER_COMPONENT(registry, ChatNetwork);
  EF_REGISTER_COMPONENT(registry, CheckNetwork);
  EF_REGISTER_COMPONENT(registry, CheckNewtorkAllScenes);
  EF_REGISTER_COMPONENT(registry, ChooseLevel);
  EF_REGISTER_COMPONENT(registry, DieNetwork);
  EF_REGISTER_COMPONENT(registry, EnableExpressions);
  EF_REGISTER_COMPONENT(registry, EnterOnRoom);
  EF_REGISTER_COMPONENT(registry, ExpressionCircle);
  EF_REGISTER_COMPONENT(registry, FilterWords);
  EF_REGISTER_COMPONENT(registry, FireControllerNetwork);
  EF_REGISTER_COMPONENT(registry, FriendAds);
  EF_REGISTER_COMPONENT(registry, FriendDisconnected);
  EF_REGISTER_COMPONENT(registry, FriendManager);
  EF_REGISTER_COMPONENT(registry, GameOverNetwok);
  EF_REGISTER_COMPONENT(registry, IceControllerNetwork);
  EF_REGISTER_COMPONENT(registry, KimCuongNetwork);
  EF_REGISTER_COMPONENT(registry, NetworkController);
  EF_REGISTER_COMPONENT(registry, NetworkEmojisManager);
  EF_REGISTER_COMPONENT(registry, NetworkPlayerManager);
  EF_REGISTER_COMPONENT(registry, NextLevelNetwork);
  EF_REGISTER_COMPONENT(registry, RandomCharInvite);
  EF_REGISTER_COMPONENT(registry, RestartLevelNetwork);
  EF_REGISTER_COMPONENT(registry, RestartWaiting);
  EF_REGISTER_COMPONENT(registry, RoomIsPrivate);
  EF_REGISTER_COMPONENT(registry, SetRegion);
  // Static members outlive the objects of a scene, so a class that keeps some needs a line here
  // besides its component line.
  EF_REGISTER_STATIC_RESET(ChatLobby);
  EF_REGISTER_STATIC_RESET(CheckNewtorkAllScenes);
  EF_REGISTER_STATIC_RESET(FriendManager);
  EF_REGISTER_STATIC_RESET(ChooseLevel);
  EF_REGISTER_STATIC_RESET(NetworkController);
  EF_REGISTER_STATIC_RESET(FilterWords);
  EF_REGISTER_STATIC_RESET(NetworkPlayerManager);
  EF_REGISTER_STATIC_RESET(Reachability);
  EF_REGISTER_STATIC_RESET(RoomIsPrivate);
  // ServerSettings is no component, so this is its only line; its reset clears the fixed region
  // and the command-line flag.
  EF_REGISTER_STATIC_RESET(ServerSettings);
}

}  // namespace ef
