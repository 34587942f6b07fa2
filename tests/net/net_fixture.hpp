#pragma once

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/client/net_client.hpp"
#include "net/proto/protocol_version.hpp"
#include "net/proto/sign_in.hpp"
#include "net/server/embedded_server.hpp"

namespace ef::net::test {

// Test device n's key pair, the same in every run, and its user id.
wire::SignInKey Key(int n);
std::string UserId(int n);
// The Authenticate a well-behaved client sends to answer the challenge.
wire::ClientMessage SignInAnswer(const wire::SignInKey& key, const wire::SignInChallenge& challenge,
                                 const std::string& nickname);

// Everything a client was told, in order.
struct Recorder : ClientListener {
  std::vector<std::string> events;
  std::vector<std::vector<RoomInfo>> roomLists;
  std::vector<FriendInfo> friends;
  std::vector<wire::Call> calls;
  std::vector<Player> entered, left;
  ErrorCode lastFailure = wire::ERROR_NONE;
  DisconnectInfo disconnect;

  bool Saw(const std::string& event) const;
  void OnConnectedToMaster() override { events.push_back("ConnectedToMaster"); }
  void OnJoinedLobby() override { events.push_back("JoinedLobby"); }
  void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override { roomLists.push_back(rooms); }
  void OnCreatedRoom() override { events.push_back("CreatedRoom"); }
  void OnJoinedRoom() override { events.push_back("JoinedRoom"); }
  void OnCreateRoomFailed(ErrorCode code, const std::string&) override { Failed("CreateRoomFailed", code); }
  void OnJoinRoomFailed(ErrorCode code, const std::string&) override { Failed("JoinRoomFailed", code); }
  void OnJoinRandomFailed(ErrorCode code, const std::string&) override { Failed("JoinRandomFailed", code); }
  void OnOperationFailed(wire::OperationFailed::Operation, ErrorCode code, const std::string&) override {
    Failed("OperationFailed", code);
  }
  void OnLeftRoom() override { events.push_back("LeftRoom"); }
  void OnPlayerEnteredRoom(const Player& p) override { entered.push_back(p); }
  void OnPlayerLeftRoom(const Player& p) override { left.push_back(p); }
  void OnMasterClientSwitched(const Player& p) override { events.push_back("HostIs:" + p.nickName); }
  void OnFriendListUpdate(const std::vector<FriendInfo>& f) override {
    friends = f;
    events.push_back("Friends");
  }
  void OnDisconnected(const DisconnectInfo& info) override {
    disconnect = info;
    events.push_back("Disconnected");
  }
  void OnCall(const wire::Call& call) override { calls.push_back(call); }

 private:
  void Failed(const char* what, ErrorCode code) {
    lastFailure = code;
    events.push_back(what);
  }
};

struct TestClient {
  NetClient client;
  Recorder seen;
  TestClient(uint16_t port, const wire::SignInKey& key, const std::string& nickname);
  ~TestClient() { client.RemoveListener(&seen); }
};

// A peer that speaks the wire format by hand: for what a well-behaved client
// never sends, and to see every byte the server sends.
class RawPeer {
 public:
  // From the address bindHost when given (any loopback address), else the system's choice.
  RawPeer(uint16_t port, uint32_t protocol, const char* bindHost = nullptr);
  ~RawPeer();
  void Send(const std::string& bytes, uint8_t channel = 0);
  void Send(const wire::ClientMessage& message) { Send(message.SerializeAsString()); }
  void Service();
  // The sign-in challenge the server sent, or null before it came.
  const wire::SignInChallenge* Challenge() const;
  // Drops the connection without a word, as a killed process would.
  void Kill();
  bool connected = false, disconnected = false;
  std::vector<std::string> received;
  std::vector<wire::ServerMessage> messages;

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
};

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Clients and raw peers live until the test ends, or until Remove.
  TestClient* Client(int n, const std::string& nickname);
  // A connected client: authenticated and, when asked, in the lobby.
  TestClient* Connected(int n, const std::string& nickname, bool lobby = false);
  RawPeer* Raw(uint32_t protocol = wire::kProtocolVersion, const char* bindHost = nullptr);
  // A raw peer that has authenticated as user n.
  RawPeer* RawConnected(int n, const std::string& nickname);
  // A raw peer of user n in the visible room `room`, which it joins or creates with `places`.
  RawPeer* RawInRoom(int n, const std::string& nickname, const std::string& room, uint32_t places = 4);
  // The peer's actor in the room it last joined.
  static int ActorOf(const RawPeer* peer);
  void Remove(TestClient* client);
  // Services every client and raw peer until done() holds; false after 10 s.
  bool Until(const std::function<bool()>& done);

  ServerConfig config;
  EmbeddedServer server;
  uint16_t port = 0;
  std::filesystem::path dataDir;

 private:
  std::vector<std::unique_ptr<TestClient>> clients_;
  std::vector<std::unique_ptr<RawPeer>> raws_;
};

}  // namespace ef::net::test
