/*
 * Drives the real server and headless game processes for the online tests, and offers a bare
 * network client that can send calls no game would. A test starts the server first, since players
 * need its port, then gives each player a script, and Finish waits for the process and parses the
 * state it dumped. The lookups read that parsed state, so they have nothing to find before Finish.
 * FlatLevels builds a private copy of the assets with two simple levels, shared by all players of
 * one test program.
 */
#include "tests/game/online/online_match.hpp"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "net/client/wire_values.hpp"
#include "net/proto/sign_in.hpp"
#include "tests/support/loopback_client.hpp"

namespace ef::test {

// Process id, name and port together keep scripts of parallel test programs and of different
// players apart; two players with the same name and port in one program would share a file.
GamePlayer::GamePlayer(std::string name, uint16_t port) : name_(std::move(name)), port_(port) {
  script_ = std::filesystem::temp_directory_path() /
            ("ef-online-" + std::to_string(::getpid()) + "-" + name_ + "-" + std::to_string(port) + ".txt");
}

GamePlayer::~GamePlayer() {
  // The test for a positive id matters: kill with 0 or -1 would signal a whole group of processes
  // instead of one.
  if (process_.Pid() > 0) {
    ::kill(process_.Pid(), SIGKILL);
    process_.Wait(5);
  }
  std::filesystem::remove(script_);
}

void GamePlayer::Start(const std::string& script, const std::vector<std::string>& extra) {
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the game opens it.
  std::ofstream(script_) << script;
  std::vector<std::string> args{
      "--headless", "--realtime",    "--verbose", "--dump-state",
      "--scene",    "lv0",           "--server",  "127.0.0.1:" + std::to_string(port_),
      "--input",    script_.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  ASSERT_EQ(process_.Start(EF_BUILD_DIR "/emberfrost", args), "");
}

int GamePlayer::Finish(double seconds) {
  int status = process_.Wait(seconds);
  // A negative status counts as a timeout. The process is killed, but the negative status is still
  // returned, so a caller expecting 0 fails.
  if (status < 0 && process_.Pid() > 0) {
    ::kill(process_.Pid(), SIGKILL);
    process_.Wait(5);
  }
  // The dump is the one document printed on stdout: from its first line to its last.
  const std::string log = process_.Log();
  // Both finds land on the newline before a brace. With start 1 and end 10 the text taken is 10
  // characters from index 2, which ends on the closing brace at 11. A dump that does not parse
  // becomes a discarded value instead of throwing, and the lookups then find nothing.
  const size_t start = log.find("\n{\n");
  const size_t end = log.rfind("\n}");
  if (start != std::string::npos && end != std::string::npos && end > start)
    state_ = nlohmann::json::parse(log.substr(start + 1, end - start + 1), nullptr, false);
  return status;
}

// Runs the game briefly just to read the UserID in its dumped settings; an empty string means the
// run failed or dumped none.
std::string GamePlayer::MakeIdentity() {
  Start("wait 10\n");
  if (Finish(60) != 0) return "";
  return State().contains("settings") ? State()["settings"].value("UserID", "") : "";
}

// Tests compare this with "[]", so the fallback text makes a run without a dump fail too.
std::string GamePlayer::ScriptErrors() const {
  return state_.contains("input") ? state_["input"]["errors"].dump() : "no state dumped";
}

// Needs the exact path. Null may mean no dump, no such object, no such component or no such field.
nlohmann::json GamePlayer::Field(const std::string& path, const std::string& type,
                                 const std::string& field) const {
  if (!state_.contains("objects")) return nullptr;
  for (const auto& o : state_["objects"])
    if (o["path"] == path)
      for (const auto& c : o["components"])
        if (c["type"] == type) return c.value(field, nlohmann::json());
  return nullptr;
}

nlohmann::json GamePlayer::NamedObject(const std::string& name) const {
  if (!state_.contains("objects")) return nullptr;
  // The slash makes the whole last part of the path match: "Box" finds "A/Box" but not "A/BigBox".
  // The first match in dump order wins.
  const std::string tail = "/" + name;
  for (const auto& o : state_["objects"]) {
    const std::string path = o.value("path", "");
    if (path == name ||
        (path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0))
      return o;
  }
  return nullptr;
}

nlohmann::json GamePlayer::FieldOfNamed(const std::string& name, const std::string& type,
                                        const std::string& field) const {
  const nlohmann::json o = NamedObject(name);
  if (o.is_null()) return nullptr;
  for (const auto& c : o["components"])
    if (c["type"] == type) return c.value(field, nlohmann::json());
  return nullptr;
}

nlohmann::json GamePlayer::PositionOfNamed(const std::string& name) const {
  const nlohmann::json o = NamedObject(name);
  return o.is_null() ? nlohmann::json() : o.value("position", nlohmann::json());
}

void OnlineMatchTest::SetUp() { StartServer({}); }

void OnlineMatchTest::StartServer(const std::vector<std::string>& extra) {
  // Port 0 lets the system pick a free port, which is read back below, so parallel runs do not
  // collide. The region must stay the one RawRoomClient::Connect asks for.
  std::vector<std::string> args{"--host", "127.0.0.1", "--port", "0", "--region", "test"};
  args.insert(args.end(), extra.begin(), extra.end());
  ASSERT_EQ(server.Start(EF_SERVER_BINARY, args), "");
  port = server.WaitForPort(20);
  ASSERT_NE(port, 0) << server.Log();
}

GamePlayer& OnlineMatchTest::AddPlayer(const std::string& name) { return AddPlayerAt(name, port); }

GamePlayer& OnlineMatchTest::AddPlayerAt(const std::string& name, uint16_t at) {
  // Players are held by pointer, so references handed out earlier stay valid when more are added.
  players.push_back(std::make_unique<GamePlayer>(name, at));
  return *players.back();
}

namespace {

std::string FlatLevel(const std::string& name) {
  return "# A flat test level: each hero walks to its own door.\n"
         "level " +
         name +
         "\n"
         "camera lowX=10 highX=10 lowY=4 highY=4 smoothing=1.5\n"
         "map\n"
         "####################\n"
         "#..................#\n"
         "#..................#\n"
         "#..................#\n"
         "#..................#\n"
         "#...F.I..r..b..D.E.#\n"
         "#~~#################\n"
         "####################\n"
         "end\n";
}

// Removes the folder when the test program ends.
struct FolderKeeper {
  std::filesystem::path path;
  ~FolderKeeper() {
    // The error code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::string& FlatLevels::Folder() {
  // Must be declared before the folder, whose initializer sets its path.
  static FolderKeeper keeper;
  static const std::string folder = [] {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(EF_BUILD_DIR) / "assets";
    const fs::path root = fs::temp_directory_path() / ("ef-flat-assets-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    // Other assets are linked whole, but levels is a real directory with one link per file, so
    // single levels can be replaced without touching the source.
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "levels")
        fs::create_directory_symlink(fs::canonical(entry.path()), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(source / "levels"))
      fs::create_symlink(fs::canonical(entry.path()), root / "levels" / entry.path().filename());
    for (const char* name : {kFirst, kSecond}) {
      // The links must go before the new level is written: opening one for writing would overwrite
      // the source asset behind it.
      for (const char* ext : {".level", ".solution", ".fail"})
        fs::remove(root / "levels" / (std::string(name) + ext));
      std::ofstream(root / "levels" / (std::string(name) + ".level")) << FlatLevel(name);
    }
    keeper.path = root;
    return root.string();
  }();
  return folder;
}

std::vector<std::string> FlatLevels::HostArgs() {
  return {"--assets", Folder(), "--set", "saveScenceEasy=" + std::to_string(kFirstOption + 1)};
}

std::vector<std::string> FlatLevels::GuestArgs() { return {"--assets", Folder()}; }

// Ends on the options panel and with a newline, so callers can append their next command directly.
std::string ConnectAs(const std::string& nickname) {
  return "wait 2\n"
         "click Canvas/Online\n"
         "until active OnlineScreen/PanelConnect 10\n"
         "click OnlineScreen/PanelConnect/Panel/NicknameInput\n"
         "type " +
         nickname +
         "\n"
         "wait 2\n"
         "click OnlineScreen/PanelConnect/Panel/Connect\n"
         "until active OnlineScreen/PanelOptions 30\n";
}

RawRoomClient::RawRoomClient(uint16_t port, const std::string& nickname)
    : client(LoopbackClientSettings(port)) {
  client.SetIdentity(wire::SignInKey::Generate());
  client.SetNickname(nickname);
}

bool RawRoomClient::Until(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // The client is serviced on every pass, before the condition is checked, so even a wait on
    // another process's log keeps this connection running.
    client.Service();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool RawRoomClient::Connect() {
  return client.ConnectToRegion("test") && Until([&] { return client.IsConnectedAndReady(); });
}

bool RawRoomClient::Join(const std::string& room) {
  return Connect() && client.JoinRoom(room) && Until([&] { return client.InRoom(); });
}

// True means the call was converted and handed to the client, not that anyone accepted it; forged
// calls also return true and are judged by the logs.
bool RawRoomClient::Call(int viewId, const std::string& method, const std::vector<Value>& args,
                         wire::Target target) {
  wire::Call call;
  call.set_view_id(static_cast<uint32_t>(viewId));
  call.set_method(method);
  call.set_target(target);
  std::string why;
  if (!net::ToWire(args, *call.mutable_arguments(), why) || !client.SendCall(call)) return false;
  client.Flush();
  return true;
}

}  // namespace ef::test
