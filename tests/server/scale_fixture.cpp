/*
 * Runs the real processes and clients of the end-to-end tests: a redis-server child, server nodes,
 * and players that connect over loopback. StartNode yields a node's ports, Join signs a player in
 * at one of them, and Until services the players while it waits for the fields their callbacks
 * fill. A test that waits without Until leaves its clients unserviced.
 */
#include "tests/server/scale_fixture.hpp"

#include <fmt/format.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "net/proto/sign_in.hpp"
#include "net/server/redis_link.hpp"
#include "tests/support/loopback_client.hpp"

namespace ef::net::test {
namespace {

using Clock = std::chrono::steady_clock;

// Binds to port 0 so that the kernel picks a free port, reads the choice back, and closes the
// socket so that redis-server can bind the port itself.
uint16_t FreeTcpPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

bool Installed(const char* program) {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/usr/sbin/"})
    if (::access((std::string(dir) + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

RedisServer::~RedisServer() {
  // pid_ is still 0 when Start gave up before forking, and kill(0) would signal the test's own
  // process group.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

std::string RedisServer::Start() {
  if (!Installed("redis-server")) return "redis-server is not installed (scripts/install-deps installs it)";
  port_ = FreeTcpPort();
  const std::string port = std::to_string(port_);
  pid_ = ::fork();
  // The child reaches _exit only when exec fails; _exit skips the exit handlers and stream flushes
  // inherited from the test process.
  if (pid_ == 0) {
    ::freopen("/dev/null", "w", stdout);
    ::execlp("redis-server", "redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
             "--appendonly", "no", "--dir", "/tmp", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    RedisLink link;
    // Connections are refused while Redis is still starting, so each round tries a fresh link
    // until a PING succeeds or ten seconds pass.
    if (link.Connect(Address(), 0.5).empty() && !link.Command({"PING"}).Failed()) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return "redis-server did not answer at " + Address();
}

wire::SignInKey Player::KeyOf(int n) {
  // Zero padding makes a 32-character seed (10 + 22) for small and large n alike. The same n gives
  // the same user id, so a test can know the id before that player connects.
  return wire::SignInKey::FromSeed(fmt::format("scale-key-{:022d}", n));
}

Player::Player(uint16_t port, int n) : client(ef::test::LoopbackClientSettings(port)) {
  const auto key = KeyOf(n);
  userId = key.UserId();
  client.SetIdentity(key);
  client.SetNickname(fmt::format("Player{}", n));
  client.AddListener(this);
  client.ConnectToRegion("test");
}

void Player::OnRoomListUpdate(const std::vector<RoomInfo>& listed) {
  for (const RoomInfo& room : listed) {
    // Entries are overwritten, not erased: a room listed with 1 player and then with 0 stays in
    // the map as 0, and its name is in everListed twice.
    lobby[room.name] = room.playerCount;
    rooms[room.name] = room;
    everListed.push_back(room.name);
  }
}

std::vector<uint16_t> ScaleTest::StartNode(const std::vector<std::string>& args) {
  auto& node = *nodes.emplace_back(std::make_unique<tools::ServerProcess>());
  // Loopback unless the test names the listen address itself.
  const bool hostGiven = std::find(args.begin(), args.end(), "--host") != args.end();
  std::vector<std::string> all{"--port", "0", "--region", "test"};
  if (!hostGiven) all.insert(all.end(), {"--host", "127.0.0.1"});
  all.insert(all.end(), args.begin(), args.end());
  EXPECT_EQ(node.Start(EF_SERVER_BINARY, all), "");
  const auto ports = node.WaitForPorts(10);
  EXPECT_FALSE(ports.empty()) << node.Log();
  return ports;
}

Player& ScaleTest::Join(uint16_t port, int n) {
  // The vector holds pointers, so this reference stays valid when later joins make it grow.
  Player& player = *players.emplace_back(std::make_unique<Player>(port, n));
  EXPECT_TRUE(Until([&] { return player.ready; })) << "player " << n << " did not sign in at port " << port;
  return player;
}

bool ScaleTest::Until(const std::function<bool()>& done, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    for (auto& p : players) p->client.Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

wire::Call ScaleTest::Hello() {
  wire::Call call;
  call.set_method("MessageNetwork");
  call.set_target(wire::TARGET_OTHERS);
  call.add_arguments()->set_string_value("hello");
  call.add_arguments()->set_string_value("");
  return call;
}

}  // namespace ef::net::test
