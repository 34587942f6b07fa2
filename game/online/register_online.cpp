#include "game/online/register_online.hpp"

#include "engine/core/registration.hpp"
#include "engine/core/statics.hpp"

namespace ef {

void RegisterOnline(TypeRegistry& registry) {
  EF_REGISTER_COMPONENT(registry, ChannelControl);
  EF_REGISTER_COMPONENT(registry, CheckNetwork);
  EF_REGISTER_COMPONENT(registry, CheckNewtorkAllScenes);
  EF_REGISTER_COMPONENT(registry, EnterOnRoom);
  EF_REGISTER_COMPONENT(registry, FilterWords);
  EF_REGISTER_COMPONENT(registry, NetworkController);
  EF_REGISTER_COMPONENT(registry, RoomIsPrivate);
  EF_REGISTER_COMPONENT(registry, SetRegion);
  EF_REGISTER_STATIC_RESET(CheckNewtorkAllScenes);
  EF_REGISTER_STATIC_RESET(NetworkController);
  EF_REGISTER_STATIC_RESET(Reachability);
  EF_REGISTER_STATIC_RESET(RoomIsPrivate);
  EF_REGISTER_STATIC_RESET(ServerSettings);
}

}  // namespace ef
