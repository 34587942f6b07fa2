/*
 * Answers who controls a networked object from its view id and the current room, and passes remote
 * calls and sender checks on to the running NetworkScene.
 */
#include "net/client/network_identity.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registration.hpp"
#include "net/client/net_system.hpp"
#include "net/proto/protocol_version.hpp"

namespace ef::net {

EF_COMPONENT(NetworkIdentity) { t.Field("viewId", &NetworkIdentity::viewId); }

bool NetworkIdentity::IsSceneObject() const {
  // The sign is tested first because a negative id would turn into a large unsigned number in the
  // cast.
  return viewId > 0 && wire::ViewOwner(static_cast<uint32_t>(viewId)) == 0;
}

int NetworkIdentity::OwnerActor() const {
  if (viewId <= 0) return 0;
  if (!IsSceneObject()) return wire::ViewOwner(static_cast<uint32_t>(viewId));
  NetSystem* net = NetSystem::Find();
  // A scene object's owner is looked up on each call, so control moves as soon as the client
  // reports another host.
  const Player* host = net ? net->Client().HostPlayer() : nullptr;
  return host ? host->actorNumber : 0;
}

bool NetworkIdentity::IsMine() const {
  NetSystem* net = NetSystem::Find();
  // Without a room this is true, so owner code also runs offline; in a room with no known local
  // player it is false.
  if (!net || !net->Client().InRoom()) return true;
  const Player* local = net->Client().LocalPlayer();
  return local && OwnerActor() == local->actorNumber;
}

bool NetworkIdentity::FromHost() const {
  NetworkScene* scene = NetworkScene::Current();
  return !scene || scene->FromHost();
}

bool NetworkIdentity::FromOwner() const {
  NetworkScene* scene = NetworkScene::Current();
  return !scene || scene->FromOwnerOf(*this);
}

bool NetworkIdentity::Rpc(const std::string& method, RpcTarget target, const std::vector<Value>& args,
                          bool buffered) {
  NetworkScene* scene = NetworkScene::Current();
  if (!scene) {
    LogError("network: call {} on {} not sent: the engine has no network system", method, gameObject()->name);
    return false;
  }
  return scene->Rpc(viewId, method, target, args, buffered);
}

}  // namespace ef::net
