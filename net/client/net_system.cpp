#include "net/client/net_system.hpp"

namespace ef::net {

nlohmann::json NetSystem::DumpState() const {
  nlohmann::json state{{"state", ToString(client_.State())}, {"region", client_.Region()}};
  if (client_.InRoom()) {
    nlohmann::json players = nlohmann::json::array();
    for (const Player& p : client_.PlayerList())
      players.push_back({{"actor", p.actorNumber}, {"nickname", p.nickName}, {"local", p.isLocal}});
    state["room"] = {
        {"name", client_.CurrentRoom().name}, {"isHost", client_.IsHost()}, {"players", players}};
  }
  return state;
}

}  // namespace ef::net
