#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/tools/loadgen/server_process.hpp"
#include "net/client/net_client.hpp"

namespace ef::net::test {

// A real redis-server on a free loopback port with nothing saved, for the run of one test.
class RedisServer {
 public:
  ~RedisServer();
  // "" when it answers, or why not ("not installed" when there is no redis-server).
  std::string Start();
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = 0;
  uint16_t port_ = 0;
};

// A game client at one server port, and what it was told.
struct Player : ClientListener {
  Player(uint16_t port, int n);
  static wire::SignInKey KeyOf(int n);
  ~Player() override { client.RemoveListener(this); }
  NetClient client;
  std::string userId;
  bool ready = false, inRoom = false;
  std::vector<wire::Call> calls;
  std::map<std::string, int> lobby;       // room name -> players, as the latest list said
  std::map<std::string, RoomInfo> rooms;  // room name -> the latest entry the lobby sent
  std::vector<std::string> everListed;    // every room name any lobby list carried, in order
  std::vector<FriendInfo> friends;
  int friendAnswers = 0;
  // Every refusal of an operation: its code and the server's words.
  std::vector<std::pair<ErrorCode, std::string>> failures;

  DisconnectInfo ended;
  bool gone = false;

  void OnConnectedToMaster() override { ready = true; }
  void OnDisconnected(const DisconnectInfo& info) override {
    ended = info;
    gone = true;
  }
  void OnJoinedRoom() override { inRoom = true; }
  void OnLeftRoom() override { inRoom = false; }
  void OnCreateRoomFailed(ErrorCode code, const std::string& why) override {
    failures.emplace_back(code, why);
  }
  void OnJoinRoomFailed(ErrorCode code, const std::string& why) override { failures.emplace_back(code, why); }
  void OnJoinRandomFailed(ErrorCode code, const std::string& why) override {
    failures.emplace_back(code, why);
  }
  void OnOperationFailed(wire::OperationFailed::Operation, ErrorCode code, const std::string& why) override {
    failures.emplace_back(code, why);
  }
  void OnCall(const wire::Call& call) override { calls.push_back(call); }
  void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
  void OnFriendListUpdate(const std::vector<FriendInfo>& found) override {
    friends = found;
    ++friendAnswers;
  }
};

class ScaleTest : public ::testing::Test {
 protected:
  // Starts a server node with these options on free loopback ports; its ports, worker by worker.
  std::vector<uint16_t> StartNode(const std::vector<std::string>& args);
  Player& Join(uint16_t port, int n);
  // Services every player until done() holds; false after seconds.
  bool Until(const std::function<bool()>& done, double seconds = 10);
  // A call from one player that the others in its room receive.
  static wire::Call Hello();

  std::vector<std::unique_ptr<tools::ServerProcess>> nodes;
  std::vector<std::unique_ptr<Player>> players;
};

}  // namespace ef::net::test
