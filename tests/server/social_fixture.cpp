/*
 * Starts the servers a parameterised test runs against and collects the ports that Port() hands
 * out in turn. SetUp comes first and starts Redis when the layout asks for it, because StartLayout
 * passes the Redis address to both nodes.
 */
#include "tests/server/social_fixture.hpp"

namespace ef::net::test {

void SocialTest::SetUp() {
  if (!GetParam().redis) return;
  if (const std::string why = redis.Start(); !why.empty())
    GTEST_SKIP() << "no Redis for these tests: " << why;
}

void SocialTest::StartLayout() {
  const Layout& layout = GetParam();
  const std::vector<std::string> workers{"--workers", std::to_string(layout.workers)};
  if (!layout.redis) {
    ports_ = StartNode(workers);
    return;
  }
  // Kept per node so the ports can be interleaved: {n0, n1} and {s0, s1} become n0, s0, n1, s1,
  // which puts players 0 and 1 on different nodes.
  std::vector<std::vector<uint16_t>> nodePorts;
  for (const char* node : {"north", "south"}) {
    std::vector<std::string> args = workers;
    args.insert(args.end(), {"--redis", redis.Address(), "--node", node});
    nodePorts.push_back(StartNode(args));
  }
  // North, south, north, south...: neighbours in the list are on different nodes.
  for (size_t w = 0; w < static_cast<size_t>(layout.workers); ++w)
    for (const auto& ports : nodePorts)
      if (w < ports.size()) ports_.push_back(ports[w]);
}

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

std::string LayoutName(const ::testing::TestParamInfo<Layout>& info) { return info.param.name; }

}  // namespace ef::net::test
