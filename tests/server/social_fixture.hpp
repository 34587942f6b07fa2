#pragma once

#include <string>
#include <vector>

#include "tests/server/scale_fixture.hpp"

namespace ef::net::test {

// How the service is laid out for a test: one worker, several workers of one
// node, or two nodes sharing a real redis-server.
struct Layout {
  const char* name;
  int workers;
  bool redis;
};

// Tests that run on every layout; players get ports spread over its workers and nodes.
class SocialTest : public ScaleTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void SetUp() override;
  // Starts the layout; then Port(i) is the port of player i's choice, on the
  // next worker (and, with Redis, the next node) in turn.
  void StartLayout();
  uint16_t Port(size_t i) const { return ports_[i % ports_.size()]; }

  RedisServer redis;

 private:
  std::vector<uint16_t> ports_;
};

void PrintTo(const Layout& layout, std::ostream* out);
std::string LayoutName(const ::testing::TestParamInfo<Layout>& info);

}  // namespace ef::net::test
