#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "apps/tools/loadgen/server_process.hpp"
#include "engine/core/value.hpp"
#include "net/client/net_client.hpp"

namespace ef::test {

// One player: the real game binary, headless and paced to the clock, on the test's
// server, driven by an input script; its log and final state are read back.
class GamePlayer {
 public:
  GamePlayer(std::string name, uint16_t port);
  ~GamePlayer();
  // Starts the game on the menu scene with this script; `extra` adds options
  // (--set KEY=VALUE for the player's saved progress).
  void Start(const std::string& script, const std::vector<std::string>& extra = {});
  bool WaitForLog(const std::string& text, double seconds) const {
    return process_.WaitForLog(text, seconds);
  }
  std::string Log() const { return process_.Log(); }
  // Waits for the script to end; the exit status, -1 when it had to be killed.
  int Finish(double seconds);
  // The state the game dumped at its end (null before, or when there was none).
  const nlohmann::json& State() const { return state_; }
  std::string ScriptErrors() const;
  // A field of the first component of that type on the object at `path`.
  nlohmann::json Field(const std::string& path, const std::string& type, const std::string& field) const;
  // The same, on the first object whose path ends with "/" + `name` or is `name`
  // (a hero standing on a platform is that platform's child).
  nlohmann::json FieldOfNamed(const std::string& name, const std::string& type,
                              const std::string& field) const;
  // The world position of that object, null when there is none.
  nlohmann::json PositionOfNamed(const std::string& name) const;
  // Whether an object of that name exists at the end.
  bool HasNamed(const std::string& name) const { return !NamedObject(name).is_null(); }
  const std::string& Name() const { return name_; }
  // The player's own data folder (settings, identity, friend file), kept across restarts.
  const std::filesystem::path& DataDir() const { return process_.DataDir(); }
  std::filesystem::path FriendFile() const { return DataDir() / "Friends" / "friendlist.json"; }
  // Runs the game once so that it makes its device identity; the user id it made.
  std::string MakeIdentity();

 private:
  nlohmann::json NamedObject(const std::string& name) const;

  std::string name_;
  uint16_t port_;
  std::filesystem::path script_;
  tools::ServerProcess process_;
  nlohmann::json state_;
};

// The real room server on a free loopback port, and the players who meet on it.
class OnlineMatchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // The room server with these options besides the loopback port and the region.
  void StartServer(const std::vector<std::string>& extra);
  GamePlayer& AddPlayer(const std::string& name);
  // A player who reaches the server at another port (a proxy in front of it).
  GamePlayer& AddPlayerAt(const std::string& name, uint16_t port);

  tools::ServerProcess server;
  uint16_t port = 0;
  std::vector<std::unique_ptr<GamePlayer>> players;
};

// Not a game: a service client the test drives itself, as a cheating device could. It
// joins rooms and sends calls a game would never send.
class RawRoomClient {
 public:
  RawRoomClient(uint16_t port, const std::string& nickname);
  // Keeps the connection serviced; true once `done` holds, false after the seconds.
  bool Until(const std::function<bool()>& done, double seconds = 30);
  void Pump(double seconds) {
    Until([] { return false; }, seconds);
  }
  // Connects to the test server's region and waits until signed in.
  bool Connect();
  // Connects and joins the room by name.
  bool Join(const std::string& room);
  // A call on the view, sent at once; false when it could not be sent.
  bool Call(int viewId, const std::string& method, const std::vector<Value>& args,
            wire::Target target = wire::TARGET_ALL);

  net::NetClient client;
};

// Script lines that open the online screen, type the nickname and connect.
std::string ConnectAs(const std::string& nickname);

// The game's assets with the last two easy levels replaced by one small flat level,
// so a match is short and its scripts do not follow the shipped levels' changes:
// fire and ice start side by side (fire at x 4.5, ice at 6.5) with a pool of water
// behind fire, then come a red diamond (9.5), a blue one (12.5), the fire door (15.5)
// and the ice door (17.5). Each hero walks its own way; nobody needs the other.
struct FlatLevels {
  static constexpr const char* kFirst = "EasyModelv29";  // wins on to kSecond
  static constexpr const char* kSecond = "EasyModelv30";
  static constexpr int kFirstOption = 48;  // its entry in the room's level list
  // The folder to pass with --assets, made once per test program.
  static const std::string& Folder();
  // Options for a player who may choose kFirst: the folder and the progress that opens it.
  static std::vector<std::string> HostArgs();
  static std::vector<std::string> GuestArgs();
};

}  // namespace ef::test
