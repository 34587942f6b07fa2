/*
 * Checks the web client against a real HTTP server on the loopback interface, and the address
 * rules that decide whether a request may leave at all. Requests go through Fetch, which turns the
 * callback interface into a plain call by pumping Deliver() until the reply is in. A refused
 * address comes back through the same callback as a failed reply with a reason, so both tables can
 * compare r.ok and r.error in the same way.
 */
#include "engine/web/web_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/loopback_http_server.hpp"

namespace ef {
namespace {

// Runs the client's deliveries until the reply comes; the bound only stops a hang.
WebReply Fetch(WebClient& client, WebRequest request) {
  WebReply got;
  bool done = false;
  client.Get(std::move(request), [&](const WebReply& r) {
    got = r;
    done = true;
  });
  // A steady clock keeps the 20 seconds right even if the system time is changed. The bound is
  // well above the longest request timeout used here, 5000 ms, so the client's own timeout fires
  // first.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done && std::chrono::steady_clock::now() < until) {
    client.Deliver();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(done) << request.url;
  return got;
}

TEST(WebClientTest, RepliesWithinTheLimitsOnlyCount) {
  test::LoopbackHttpServer server;
  server.Set("/news.txt", {"The ice caves are open."});
  // The answer is held back 3000 ms, ten times the 300 ms the client will wait for it.
  server.Set("/slow", {"late", 200, 3000});
  // One 5000-byte body serves two rows: refused under a cap of 1000, accepted under a cap of
  // exactly 5000, so the cap itself is still allowed.
  server.Set("/big", {std::string(5000, 'x')});
  server.Set("/gone", {"no", 503});
  WebClient client(UrlPolicy{{}, true});
  struct Case {
    const char* name;
    std::string path;
    int timeoutMs;
    size_t maxBytes;
    bool ok;
    std::string body, errorHas;
  } cases[] = {
      {"a small reply arrives whole", "/news.txt", 5000, 1024, true, "The ice caves are open.", ""},
      {"a slow server is timed out", "/slow", 300, 1024, false, "", "in time"},
      {"an oversized reply is refused", "/big", 5000, 1000, false, "", "larger than 1000 bytes"},
      {"an error status is not a reply", "/gone", 5000, 1024, false, "", "status 503"},
      {"a reply exactly at the cap is fine", "/big", 5000, 5000, true, std::string(5000, 'x'), ""},
  };
  for (const auto& c : cases) {
    auto r = Fetch(client, {server.Url(c.path), c.timeoutMs, c.maxBytes});
    EXPECT_EQ(r.ok, c.ok) << c.name << ": " << r.error;
    EXPECT_EQ(r.body, c.body) << c.name;
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.name << ": " << r.error;
  }
  // One client serves all the rows, so requests that timed out or were refused must also be taken
  // off its count.
  EXPECT_EQ(client.Outstanding(), 0);
}

TEST(WebClientTest, RefusedAddressesNeverReachTheNetwork) {
  test::LoopbackHttpServer server;
  server.Set("/news.txt", {"hello"});
  struct Case {
    const char* name;
    UrlPolicy policy;
    std::string url, errorHas;
  } cases[] = {
      {"plain http unless a test allows loopback",
       {{"127.0.0.1"}, false},
       server.Url("/news.txt"),
       "plain http"},
      {"http to another host even when loopback is allowed",
       {{}, true},
       "http://localhost:" + std::to_string(server.port()) + "/news.txt",
       "plain http"},
      {"https to a host not configured",
       {{"news.emberfrost.org"}, false},
       "https://evil.example/x",
       "not one of"},
      {"another scheme", {{}, true}, "file:///etc/passwd", "only http and https"},
      {"a user name in the address",
       {{"news.emberfrost.org"}, false},
       "https://a@news.emberfrost.org/",
       "user name"},
      {"a blank in the address",
       {{"news.emberfrost.org"}, false},
       "https://news.emberfrost.org/a b",
       "blank"},
      {"a port out of range", {{"news.emberfrost.org"}, false}, "https://news.emberfrost.org:99999/", "port"},
      {"no scheme at all", {{}, true}, "news.txt", "no scheme"},
  };
  for (const auto& c : cases) {
    // The policy belongs to the client, so each row needs a client of its own.
    WebClient client(c.policy);
    auto r = Fetch(client, {c.url});
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.name << ": " << r.error;
  }
  // The first two rows carry the port the server really listens on, so a request let through by
  // mistake would be counted here.
  EXPECT_EQ(server.Hits("/news.txt"), 0);
}

TEST(WebClientTest, ConfiguredHttpsHostsPassTheCheck) {
  UrlPolicy policy{{"news.emberfrost.org"}, false};
  EXPECT_EQ(CheckUrl("https://news.emberfrost.org/news.txt", policy), "");
  // Host names compare without regard to case, and writing out the default https port changes
  // nothing.
  EXPECT_EQ(CheckUrl("https://NEWS.emberfrost.org:443/news.txt", policy), "");
  // The configured name is just the beginning of this host. It must be refused, so the check has
  // to compare the whole host and not a prefix.
  EXPECT_NE(CheckUrl("https://news.emberfrost.org.evil.example/", policy), "");
}

}  // namespace
}  // namespace ef
