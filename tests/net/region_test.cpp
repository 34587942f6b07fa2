/*
 * Exercises how region lists and server configs are read from JSON, and how a client picks a
 * region or gets a local server when none answers. The file tests write a small JSON text to a
 * temporary file, load it, compare the result and the error string, and remove the file. An empty
 * error string means success throughout. The connection tests first need a port that nobody
 * serves, so they start an EmbeddedServer in an inner block, read its port and let it be destroyed
 * at the end of the block.
 */
#include <fmt/format.h>
#include <unistd.h>

#include <fstream>

#include "net/client/region_list.hpp"
#include "net/local/local_server.hpp"
#include "net/server/server_config.hpp"
#include "tests/net/net_fixture.hpp"

namespace ef::net::test {
namespace {

// The process id in the file name keeps test processes running side by side apart. Within one
// process the same name gives the same path, so a file must be loaded before the next call with
// that name overwrites it. The stream is a temporary, destroyed at the end of its statement, so
// the text is flushed and closed before the path is returned. The caller removes the file.
std::filesystem::path WriteTemp(const std::string& name, const std::string& text) {
  auto file = std::filesystem::temp_directory_path() / fmt::format("ef-net-{}-{}", ::getpid(), name);
  std::ofstream(file) << text;
  return file;
}

TEST(RegionList, ReadsTheShippedListAndFallsBackToLocal) {
  const RegionList shipped =
      LoadRegionList(std::filesystem::path(EF_TEST_ASSETS) / "config" / "regions.json");
  EXPECT_EQ(shipped.error, "");
  ASSERT_NE(shipped.Find("local"), nullptr);
  EXPECT_EQ(shipped.Find("local")->host, "127.0.0.1");

  // The count includes the local region, which is there whether or not the file names it: one
  // listed region gives 2, and a refused list gives 1.
  struct Case {
    const char* name;
    std::string text;
    size_t regions;
    bool error;
  } cases[] = {
      {"two regions, local added", R"({"regions":[{"code":"eu","host":"10.0.0.1","port":7777}]})", 2, false},
      {"a port out of range", R"({"regions":[{"code":"eu","host":"h","port":70000}]})", 1, true},
      {"no regions field", R"({"servers":[]})", 1, true},
      {"not JSON", "{", 1, true},
      {"a number that overflows", R"({"regions":[{"code":"eu","host":"h","port":1e400}]})", 1, true},
      {"a port that is text", R"({"regions":[{"code":"eu","host":"h","port":"7777"}]})", 1, true},
      {"a code that is a number", R"({"regions":[{"code":1,"host":"h","port":7777}]})", 1, true},
      {"an entry that is a list", R"({"regions":[["eu","h",7777]]})", 1, true},
  };
  for (const Case& c : cases) {
    const auto file = WriteTemp("regions.json", c.text);
    const RegionList list = LoadRegionList(file);
    EXPECT_EQ(list.regions.size(), c.regions) << c.name;
    // Only the presence of an error is compared here; ErrorsNameTheEntryAndField checks the exact
    // wording.
    EXPECT_EQ(!list.error.empty(), c.error) << c.name << ": " << list.error;
    EXPECT_NE(list.Find("local"), nullptr) << c.name;
    std::filesystem::remove(file);
  }
}

TEST(ServerConfigFile, OverridesOnlyWhatItNames) {
  // Starts from the defaults, so a field the file doesn't name can be compared with them
  // afterwards.
  ServerConfig config;
  const auto good =
      WriteTemp("server.json", R"({"region":"eu","listen":[{"host":"127.0.0.1","port":7001},{"port":7002}],)"
                               R"("limits":{"connectionsPerAddress":3,"newIdentitiesPerAddressPerHour":5}})");
  EXPECT_EQ(LoadServerConfigFile(good, config), "");
  EXPECT_EQ(config.region, "eu");
  // The listed addresses replace the default one instead of joining it: a default config has one
  // entry, and two in the file give 2, not 3.
  ASSERT_EQ(config.listen.size(), 2u);
  // The second entry names no host, which is accepted; only its port is given.
  EXPECT_EQ(config.listen[1].port, 7002);
  EXPECT_EQ(config.limits.connectionsPerAddress, 3u);
  EXPECT_EQ(config.limits.newIdentitiesPerAddressPerHour, 5u);
  // Compared with a fresh ServerLimits rather than a number, so changing the default doesn't break
  // the test.
  EXPECT_EQ(config.limits.maxMessageBytes, ServerLimits{}.maxMessageBytes);
  const auto bad = WriteTemp("bad.json", R"({"peerTimeoutMs":"soon"})");
  EXPECT_NE(LoadServerConfigFile(bad, config).find("peerTimeoutMs"), std::string::npos);
  std::filesystem::remove(good);
  std::filesystem::remove(bad);
}

TEST(RegionList, ErrorsNameTheEntryAndField) {
  // Here the error must match in full after the file's path. Entries count from zero, so a bad
  // port in the second one is reported as regions[1].
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  } cases[] = {
      {"a port out of range",
       R"({"regions":[{"code":"eu","host":"h","port":7777},{"code":"us","host":"h","port":0}]})",
       "regions[1]: port: expected a whole number from 1 to 65535"},
      {"a host missing", R"({"regions":[{"code":"eu","port":7777}]})",
       "regions[0]: host: expected a non-empty string"},
      {"an empty code", R"({"regions":[{"code":"","host":"h","port":7777}]})",
       "regions[0]: code: expected a non-empty string"},
      {"regions that are an object", R"({"regions":{"eu":1}})", "regions: expected a list"},
  };
  for (const Case& c : cases) {
    const auto file = WriteTemp("regions.json", c.text);
    const RegionList list = LoadRegionList(file);
    EXPECT_EQ(list.error, file.string() + ": " + c.error) << c.name;
    // In the first case the valid "eu" entry is dropped along with the bad "us" one, so the size
    // is 1 and not 2.
    EXPECT_EQ(list.regions.size(), 1u) << c.name << ": a bad list leaves only local";
    std::filesystem::remove(file);
  }
}

// A config with anything wrong is refused whole: the server keeps what it had.
TEST(ServerConfigFile, RefusesWrongTypesAndRangesNamingTheField) {
  // The error is a fragment to be found within the message, so a row can stop before an upper
  // limit, as "from 1 to" does, and survive a change of that limit.
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  } cases[] = {
      {"a timeout that is text", R"({"peerTimeoutMs":"soon"})",
       "peerTimeoutMs: expected a whole number from 1 to"},
      {"a negative timeout", R"({"peerTimeoutMs":-5})", "peerTimeoutMs: expected a whole number from 1 to"},
      {"a fractional count", R"({"peersPerHost":10.5})",
       "peersPerHost: expected a whole number from 1 to 4095"},
      {"more peers than a host holds", R"({"peersPerHost":5000})",
       "peersPerHost: expected a whole number from 1 to 4095"},
      {"a region that is a number", R"({"region":7})", "region: expected a non-empty string"},
      {"a port out of range", R"({"region":"eu","listen":[{"port":7001},{"port":70000}]})",
       "listen[1]: port: expected a whole number from 0 to 65535"},
      {"a listen entry that is a number", R"({"listen":[7001]})", "listen[0]: expected an object"},
      {"listen that is empty", R"({"listen":[]})", "listen: expected a non-empty list"},
      {"a limit that is zero", R"({"limits":{"maxMessageBytes":0}})",
       "limits: maxMessageBytes: expected a whole number"},
      {"a limit far too large", R"({"limits":{"maxArguments":1e18}})",
       "limits: maxArguments: expected a whole number"},
      {"a rate that is text", R"({"region":"eu","limits":{"callsPerSecond":"fast"}})",
       "limits: callsPerSecond: expected a number of at least"},
      {"limits that are a list", R"({"limits":[1]})", "limits: expected an object"},
      {"a number that overflows", R"({"metricsIntervalSeconds":1e400})", "out_of_range"},
  };
  for (const Case& c : cases) {
    const auto file = WriteTemp("server.json", c.text);
    // A new config for each case, so what is compared with the defaults below can't come from an
    // earlier row.
    ServerConfig config;
    const std::string error = LoadServerConfigFile(file, config);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the file's path.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << c.name << ": " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    // This matters in the rows that pair a valid "eu" region with a bad port or rate: a loader
    // that assigned fields as it read them would leave "eu" behind.
    EXPECT_EQ(config.region, ServerConfig{}.region) << c.name << ": nothing of a refused file is kept";
    // The row with ports 7001 and 70000 would give 2 here, or lose the default address, if its
    // list were applied.
    EXPECT_EQ(config.listen.size(), 1u) << c.name;
    std::filesystem::remove(file);
  }
}

TEST_F(NetTest, AutoPicksARegionThatAnswers) {
  ClientSettings settings;
  // Nothing listens on the first: the port of a socket just closed.
  uint16_t deadPort = 0;
  {
    EmbeddedServer probe;
    ServerConfig c = config;
    // The probe gets a data directory of its own, apart from the one the fixture's config names.
    c.dataDir = dataDir / "probe";
    ASSERT_EQ(probe.Start(c), "");
    deadPort = probe.Ports().front();
  }
  // The dead region comes first, so simply taking the first entry would not reach "live".
  settings.regions = {Region{"dead", "127.0.0.1", deadPort}, Region{"live", "127.0.0.1", port}};
  settings.embedLocalServer = false;
  settings.pingTimeoutMs = 1000;
  NetClient client(settings);
  Recorder seen;
  client.AddListener(&seen);
  client.SetIdentity(Key(1));
  ASSERT_TRUE(client.ConnectToRegion("auto"));
  // ConnectToRegion only begins the search; the Service calls in the loop below carry it through
  // to a connection.
  EXPECT_EQ(client.State(), ClientState::PickingRegion);
  ASSERT_TRUE(Until([&] {
    client.Service();
    return seen.Saw("ConnectedToMaster");
  }));
  EXPECT_EQ(client.Region(), "live");
  // The client holds a pointer to the recorder, which is declared later and so destroyed first; it
  // has to be detached before the scope ends.
  client.RemoveListener(&seen);
}

TEST(EmbeddedLocalServer, StartsWhenNothingAnswersAndServesASecondClient) {
  uint16_t freePort = 0;
  const auto dir = std::filesystem::temp_directory_path() / fmt::format("ef-net-local-{}", ::getpid());
  {
    EmbeddedServer probe;
    ServerConfig c;
    // Port 0 lets the system choose a free port; Ports() then tells which one it was.
    c.listen = {ListenAddress{"127.0.0.1", 0}};
    c.dataDir = dir;
    ASSERT_EQ(probe.Start(c), "");
    freePort = probe.Ports().front();
  }
  ClientSettings settings;
  settings.regions = {Region{"local", "127.0.0.1", freePort}};
  // Both clients are built from these settings and so refer to one LocalServer, on the port the
  // probe has given up.
  settings.localServer = std::make_shared<LocalServer>(dir);
  NetClient first(settings), second(settings);
  Recorder seenFirst, seenSecond;
  first.AddListener(&seenFirst);
  second.AddListener(&seenSecond);
  first.SetIdentity(Key(1));
  second.SetIdentity(Key(2));
  // Services both clients about once a millisecond, for up to 5000 rounds. The final call to
  // done() counts what the last round brought, and also means a condition can be evaluated again
  // after it held, so it must have no side effects.
  auto until = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      first.Service();
      second.Service();
      usleep(1000);
    }
    return done();
  };
  ASSERT_TRUE(first.ConnectToRegion("local"));
  ASSERT_TRUE(until([&] { return seenFirst.Saw("ConnectedToMaster"); }));
  // The second client starts only once the first is connected, so it meets a server that is
  // already running.
  ASSERT_TRUE(second.ConnectToRegion("local"));
  ASSERT_TRUE(until([&] { return seenSecond.Saw("ConnectedToMaster"); }));
  first.CreateRoom("Den", RoomOptions{2, true, true, true});
  ASSERT_TRUE(until([&] { return first.InRoom(); }));
  second.JoinRoom("Den");
  // The first client counting two players shows that both reached the same server and the same
  // room.
  ASSERT_TRUE(until([&] { return first.PlayerCount() == 2; }));
  first.RemoveListener(&seenFirst);
  second.RemoveListener(&seenSecond);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ef::net::test
