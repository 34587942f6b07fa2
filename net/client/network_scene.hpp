#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/value.hpp"
#include "net/client/client_listener.hpp"
#include "net/client/net_client.hpp"
#include "net/client/stream_pump.hpp"
#include "net/client/view_registry.hpp"

namespace ef {
class GameObject;
}

namespace ef::net {

// The networked objects of the running scene on one device, and scene
// synchronisation. Remote calls run on the components of the object with the
// view id; instantiated objects exist on every device, owned by their creator;
// owners send their state streams and movement samples at their rates.
//
// While a scene loads, everything arriving for networked objects is held and
// delivered, in order, once the new scene's objects exist.
class NetworkScene : public ClientListener {
 public:
  NetworkScene(NetClient& client, const ClientSettings& settings);
  ~NetworkScene() override;
  NetworkScene(const NetworkScene&) = delete;
  NetworkScene& operator=(const NetworkScene&) = delete;

  // The running engine's, or null when it has no network system.
  static NetworkScene* Current();

  // Scene synchronisation: the host's level loads are recorded in the room and
  // followed by the other members; a member who joins loads the room's level.
  void SetAutomaticallySyncScene(bool on) { syncScene_ = on; }
  bool AutomaticallySyncScene() const { return syncScene_; }
  // The host records the level and loads it; another member only loads it (a
  // restart, where every device reloads by itself, then follows the host once).
  bool LoadLevel(const std::string& name);
  bool LoadLevel(int buildIndex);
  // A scene load is on its way and room traffic is being held.
  bool Holding() const;

  // Creates the template on every device of the room, owned by this one, at
  // `position` with no rotation; `objectName` (when given) names it everywhere.
  GameObject* Instantiate(const std::string& templateName, Vec3 position, const std::string& objectName = "");
  // Destroys a network-instantiated object everywhere; its owner only.
  bool Destroy(GameObject* object);

  bool Rpc(int viewId, const std::string& method, RpcTarget target, const std::vector<Value>& args,
           bool buffered);
  NetworkIdentity* Find(int viewId) { return views_.Find(viewId); }
  std::vector<NetworkIdentity*> Identities() { return views_.All(); }
  // The actor whose call is running, inside a call handler; 0 elsewhere.
  int CallSender() const { return callSender_; }
  // Inside a call handler: whether the server stamped the running call as sent by
  // the room host, or by the device that controls `view`. Handlers decide on these,
  // never on a sender named in the arguments. Outside a room there is no one else.
  bool FromHost() const;
  bool FromOwnerOf(const NetworkIdentity& view) const;

  // Movement samples per second of each owned object with a synchroniser.
  float MovementRate() const { return pump_.MovementRate(); }
  void SetMovementRate(float perSecond) { pump_.SetMovementRate(perSecond); }

  // Frame hooks, called by the network system.
  void SceneLoaded();
  void EndFrame();

  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnDisconnected(const DisconnectInfo& info) override;
  void OnPlayerEnteredRoom(const Player& player) override;
  void OnPlayerLeftRoom(const Player& player) override;
  void OnMasterClientSwitched(const Player& host) override;
  void OnCall(const wire::Call& call) override;
  void OnMovement(const wire::Movement& movement) override;
  void OnInstantiate(const wire::Instantiate& instantiate) override;
  void OnDestroy(const wire::Destroy& destroy) override;
  void OnStream(const wire::Stream& stream) override;
  void OnLevelLoaded(const std::string& name) override;

 private:
  int LocalActor() const;
  int HostActor() const;
  void Take(wire::ServerMessage message);
  void Deliver(const wire::ServerMessage& message);
  void ReleaseHeld();
  void BeginLoad(const std::string& name);
  void FollowLevel(const std::string& name);
  // A call from another device: run only when the room protocol allows its sender.
  void RunRemoteCall(const wire::Call& call);
  void RunCall(int viewId, const std::string& method, const std::vector<Value>& args, int sender);
  GameObject* Build(const std::string& templateName, Vec3 position, const std::string& objectName,
                    int firstView, int viewCount);
  void CreateRemote(const wire::Instantiate& instantiate);
  void ForgetVanished();

  NetClient& client_;
  ViewRegistry views_;
  bool syncScene_ = false;
  bool loadRequested_ = false;
  std::string ownLoad_;  // a level this member loaded by itself, not yet loaded by the host
  std::deque<wire::ServerMessage> held_;
  int callSender_ = 0;
  StreamPump pump_;
};

}  // namespace ef::net
