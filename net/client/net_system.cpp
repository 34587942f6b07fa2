/*
 * Looks up the running engine's network system and reports the client's connection as JSON, where
 * the "room" key is absent outside a room.
 */
#include "net/client/net_system.hpp"

#include "engine/core/engine.hpp"

namespace ef::net {

NetSystem* NetSystem::Find() {
  // Exists() is asked first so that a lookup without an engine gives null instead of reaching
  // Instance().
  return Engine::Exists() ? Engine::Instance().GetSystem<NetSystem>() : nullptr;
}

nlohmann::json NetSystem::DumpState() const {
  nlohmann::json state{{"state", ToString(client_.State())}, {"region", client_.Region()}};
  if (client_.InRoom()) {
    nlohmann::json players = nlohmann::json::array();
    for (const Player& p : client_.PlayerList())
      players.push_back({{"actor", p.actorNumber}, {"nickname", p.nickName}, {"local", p.isLocal}});
    state["room"] = {{"name", client_.CurrentRoom().name},
                     {"isHost", client_.IsHost()},
                     {"players", players},
                     {"level", client_.RoomLevel()}};
  }
  return state;
}

}  // namespace ef::net
