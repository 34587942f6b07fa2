/*
 * Starts the server binary as a child process and judges it from outside, by its exit status, its
 * log and what connected clients are told. The cases cover the help text, configurations it must
 * refuse, and an orderly stop on SIGTERM.
 */
#include <signal.h>

#include <thread>

#include "tests/server/server_fixture.hpp"

namespace ef::net::test {
namespace {

TEST_F(ServerBinaryTest, HelpListsTheOptionsAndExits) {
  ASSERT_EQ(server.Start(EF_SERVER_BINARY, {"--help"}), "");
  EXPECT_EQ(server.Wait(10), 0);
  for (const char* option : {"--config", "--port", "--host", "--max-message-bytes", "chatMaxBytes",
                             "chatBurst", "chatPerSecond", "SIGTERM"})
    EXPECT_NE(server.Log().find(option), std::string::npos) << option << "\n" << server.Log();
}

TEST(ServerConfigFileTest, ABadConfigFileIsReportedWithFileAndField) {
  struct Case {
    const char* name;
    std::string json;
    std::string field;  // what the message must name besides the file
  } cases[] = {
      {"not JSON", "{\"region\": ", "parse error"},
      {"a field of the wrong type", R"({"limits": {"signInTimeoutMs": "soon"}})", "signInTimeoutMs: "},
      {"a bound of zero", R"({"limits": {"handshakesPerAddress": 0}})", "handshakesPerAddress: "},
      {"a negative count", R"({"peerTimeoutMs": -5})", "peerTimeoutMs: "},
      {"listen that is no list", R"({"listen": 7777})", "listen: "},
      {"chat lines of no length", R"({"limits": {"chatMaxBytes": 0}})", "chatMaxBytes: "},
      {"a chat burst under one line", R"({"limits": {"chatBurst": 0.5}})", "chatBurst: "},
      {"a chat rate of zero", R"({"limits": {"chatPerSecond": 0}})", "chatPerSecond: "},
  };
  // A new process per case keeps one case's log from satisfying the next. The EXPECT checks let
  // the remaining cases run after a mismatch, and c.name tells which one failed.
  for (const Case& c : cases) {
    tools::ServerProcess server;
    const auto file = server.WriteConfig(c.json);
    // An empty result means only that the process was launched; the bad configuration shows up
    // later, in the exit status and the log.
    ASSERT_EQ(server.Start(EF_SERVER_BINARY, {"--port", "0", "--config", file.string()}), "");
    const int status = server.Wait(10);
    EXPECT_GT(status, 0) << c.name;
    EXPECT_NE(server.Log().find(file.string()), std::string::npos) << c.name << "\n" << server.Log();
    EXPECT_NE(server.Log().find(c.field), std::string::npos) << c.name << "\n" << server.Log();
  }
  tools::ServerProcess missing;
  ASSERT_EQ(missing.Start(EF_SERVER_BINARY, {"--config", "/nonexistent/emberfrost.json"}), "");
  EXPECT_GT(missing.Wait(10), 0);
  EXPECT_NE(missing.Log().find("/nonexistent/emberfrost.json"), std::string::npos) << missing.Log();
}

TEST_F(ServerBinaryTest, SigtermTellsEveryConnectedClient) {
  StartServer();
  // Different numbers give different user ids; a second sign-in under the same id would end the
  // first connection.
  HealthyClient ada(port, 1), bob(port, 2);
  ASSERT_TRUE(ada.Connect(5));
  ASSERT_TRUE(bob.Connect(5));
  ::kill(server.Pid(), SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The clients learn of the shutdown only while they are stepped, so both are stepped until each
  // has been told or the deadline passes.
  while ((!ada.disconnected || !bob.disconnected) && std::chrono::steady_clock::now() < deadline) {
    ada.Step();
    bob.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (HealthyClient* c : {&ada, &bob}) {
    ASSERT_TRUE(c->disconnected);
    EXPECT_EQ(c->disconnect.cause, DisconnectCause::ClosedByServer);
    EXPECT_EQ(c->disconnect.code, wire::SERVER_SHUTDOWN);
  }
  // Exit status 0 shows that the server handled SIGTERM and finished by itself instead of being
  // ended by the signal.
  EXPECT_EQ(server.Wait(10), 0) << server.Log();
  EXPECT_NE(server.Log().find("event=stopped"), std::string::npos);
}

}  // namespace
}  // namespace ef::net::test
