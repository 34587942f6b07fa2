#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apps/tools/loadgen/attacks.hpp"
#include "apps/tools/loadgen/server_process.hpp"
#include "net/client/net_client.hpp"

namespace ef::net::test {

// A player on 127.0.0.1 who keeps asking the server who is online.
class HealthyClient : public ClientListener {
 public:
  HealthyClient(uint16_t port, int n);
  ~HealthyClient() override { client_.RemoveListener(this); }
  // Connects and signs in; false when that took longer than seconds.
  bool Connect(double seconds);
  // Services the client; asks again once the last question was answered.
  void Step();
  int answered = 0;
  int unanswered = 0;  // questions left without an answer for two seconds
  bool ready = false;
  DisconnectInfo disconnect;
  bool disconnected = false;

  void OnConnectedToMaster() override { ready = true; }
  void OnFriendListUpdate(const std::vector<FriendInfo>&) override;
  void OnDisconnected(const DisconnectInfo& info) override;

 private:
  NetClient client_;
  std::string userId_;
  bool asking_ = false;
  std::chrono::steady_clock::time_point askedAt_;
};

class ServerBinaryTest : public ::testing::Test {
 protected:
  // Starts the binary on free loopback ports with this config file, in place of one already running.
  // The attacks aim at the bounds of one worker, whose rooms then all live on `port`.
  void StartServer(const std::string& configJson = "{}", int workers = 1);
  // Steps the attack and the healthy client until done() holds; false after seconds.
  bool Drive(tools::Attack& attack, HealthyClient& healthy, const std::function<bool()>& done,
             double seconds);
  tools::AttackSettings Settings(tools::AttackKind kind) const;

  tools::ServerProcess server;
  uint16_t port = 0;
};

}  // namespace ef::net::test
