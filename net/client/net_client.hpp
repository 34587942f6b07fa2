#pragma once

#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/client/client_listener.hpp"
#include "net/client/local_server_starter.hpp"
#include "net/client/region_list.hpp"
#include "net/client/region_pinger.hpp"
#include "net/client/room_state.hpp"
#include "net/proto/sign_in.hpp"

namespace ef::net {

struct ClientSettings {
  // Empty: read config/regions.json under the asset root on first connect.
  std::vector<Region> regions;
  int connectTimeoutMs = 5000;
  // On this machine an answer takes well under a millisecond; waiting longer
  // only delays starting the embedded server.
  int localConnectTimeoutMs = 300;
  uint32_t peerTimeoutMs = 10000;
  int pingsPerRegion = 3;
  int pingTimeoutMs = 2000;
  // Region "local" with nothing answering starts a room server in this process,
  // through localServer when the program gives one.
  bool embedLocalServer = true;
  std::shared_ptr<LocalServerStarter> localServer;
  // Samples per second of the stock movement synchronisers of each owned object.
  float movementPerSecond = 30;
  // How often owned state streams are checked and sent when changed, and how
  // often they are sent unchanged all the same (for members who just came).
  float streamsPerSecond = 10;
  float streamKeyframeSeconds = 1;
};

// The game's one way to the multiplayer service. Operations only queue
// messages and never wait; Service, called once per frame, sends and receives
// and delivers every notice to the listeners, so notices arrive on the main
// loop. Operations return false (with a logged reason) when the client's
// state does not allow them.
class NetClient {
 public:
  explicit NetClient(ClientSettings settings = {});
  ~NetClient();
  NetClient(const NetClient&) = delete;
  NetClient& operator=(const NetClient&) = delete;

  // The key pair this client signs in with. When none is set, connecting takes
  // the device's own from the settings store.
  void SetIdentity(const wire::SignInKey& key) { key_ = key; }
  // The public id of the identity: "" until one is set or loaded.
  const std::string& UserId() const { return key_.UserId(); }
  void SetNickname(const std::string& nickname) { nickname_ = nickname; }
  const std::string& Nickname() const { return nickname_; }

  // A region code of the list, or "auto" for the lowest round trip.
  bool ConnectToRegion(const std::string& region);
  void Disconnect();
  void Service();

  ClientState State() const;
  bool IsConnectedAndReady() const { return welcomed_ && !requested_; }
  const std::string& Region() const { return region_; }
  // The smoothed round trip to the server in milliseconds, 0 when not connected.
  int RoundTripMs() const;

  bool JoinLobby();
  bool InLobby() const { return inLobby_; }
  bool CreateRoom(const std::string& name, const RoomOptions& options,
                  const std::vector<std::string>& expectedUsers = {});
  bool JoinRoom(const std::string& name, const std::vector<std::string>& expectedUsers = {});
  bool JoinOrCreateRoom(const std::string& name, const RoomOptions& options,
                        const std::vector<std::string>& expectedUsers = {});
  bool JoinRandomRoom();
  // With the default player time-to-live of 0, becoming inactive is an ordinary leave.
  bool LeaveRoom(bool becomeInactive = false);
  bool InRoom() const { return inRoom_; }
  bool SetRoomVisible(bool visible);
  bool FindFriends(const std::vector<std::string>& userIds);

  const RoomInfo& CurrentRoom() const { return room_.Room(); }
  const std::vector<Player>& PlayerList() const { return room_.Players(); }
  int PlayerCount() const { return static_cast<int>(room_.Players().size()); }
  const Player* LocalPlayer() const { return room_.Local(); }
  const Player* HostPlayer() const { return room_.Host(); }
  // The member with this actor number, as the room's player list has it (its
  // user id only when the room publishes user ids); null when there is none.
  // With NetworkScene::CallSender() a handler learns who sent a call.
  const Player* PlayerByActor(int actor) const { return room_.Find(actor); }
  bool IsHost() const { return inRoom_ && room_.IsHost(); }

  // The scene the room's host last loaded ("" before any).
  const std::string& RoomLevel() const { return room_.Level(); }

  // Room traffic for networked objects; the server stamps the sender. Most
  // games use it through NetworkScene and NetworkIdentity.
  bool SendCall(const wire::Call& call);
  bool SendMovement(const wire::Movement& movement);
  bool SendInstantiate(const wire::Instantiate& instantiate);
  bool SendDestroy(const wire::Destroy& destroy);
  bool SendStream(const wire::Stream& stream);
  // Host only: records the level in the room, whose members follow it.
  bool SendLoadLevel(const std::string& name);
  // Sends what was queued since the last Service at once.
  void Flush();

  void AddListener(ClientListener* listener);
  void RemoveListener(ClientListener* listener);

 private:
  using Clock = std::chrono::steady_clock;

  bool StartConnect(const std::string& region);
  bool Send(const wire::ClientMessage& message, uint8_t channel = 0, const char* what = "");
  bool SendInRoom(const wire::ClientMessage& message, const char* what);
  bool Require(bool condition, const char* operation, const char* state);
  void HandleEvent(const ENetEvent& event);
  void HandleMessage(const wire::ServerMessage& message);
  void HandleFailure(const wire::OperationFailed& failed);
  void SignIn(const wire::SignInChallenge& challenge);
  void OnWelcome();
  // A room operation sent, kept until answered: a redirect sends it again on the room's server.
  bool SendRoomOperation(const wire::ClientMessage& message, const char* what);
  void FollowRedirect(const wire::Redirect& redirect);
  void RoomOperationAnswered();
  void CheckConnectDeadline();
  void Finish(DisconnectInfo info);
  void Notify(const std::function<void(ClientListener&)>& notice);
  const RegionList& Regions();

  ClientSettings settings_;
  wire::SignInKey key_;
  std::string nickname_;
  std::unique_ptr<RegionList> regions_;
  std::string region_;
  std::string autoRegion_;  // the result of the last "auto" pick, kept for later connects
  RegionPinger pinger_;
  bool picking_ = false;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  Clock::time_point deadline_;
  bool connected_ = false, welcomed_ = false, inLobby_ = false, inRoom_ = false;
  bool requested_ = false;
  // Following a redirect: the new connection signs in quietly and asks again.
  bool redirecting_ = false;
  bool rejoinLobby_ = false, quietLobby_ = false;
  std::optional<wire::ClientMessage> roomOperation_;
  bool randomJoin_ = false;  // the operation was a random join, now a join of the room found
  int redirects_ = 0;
  RoomState room_;
  std::vector<ClientListener*> listeners_;
};

}  // namespace ef::net
