/*
 * Checks that a packet ENet refuses to send is still freed. Counting callbacks stand in for ENet's
 * allocator, a server and a client live and die inside one block, and the count must then be back
 * at its starting value.
 */
#include <enet/enet.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "tests/net/net_fixture.hpp"

namespace ef::net::test {
namespace {

// ENet's allocations still held: every packet, peer and host ENet makes goes
// through these from the moment they are installed.
std::atomic<long> held{0};

void* CountedMalloc(size_t size) {
  void* memory = std::malloc(size);
  if (memory) ++held;
  return memory;
}

void CountedFree(void* memory) {
  // A failed malloc was not counted, so null must not be either.
  if (!memory) return;
  --held;
  std::free(memory);
}

TEST(ClientPackets, APacketTheConnectionRefusesIsFreed) {
  ENetCallbacks callbacks{CountedMalloc, CountedFree, nullptr};
  // Installed before the first host is made, since memory taken earlier would be freed uncounted
  // and pull the number down.
  ASSERT_EQ(enet_initialize_with_callbacks(ENET_VERSION, &callbacks), 0);
  const long before = held;
  {
    ServerConfig config;
    config.listen = {ListenAddress{"127.0.0.1", 0}};
    config.region = "test";
    config.dataDir = std::filesystem::temp_directory_path() / fmt::format("ef-net-{}-packets", ::getpid());
    EmbeddedServer server;
    ASSERT_EQ(server.Start(config), "");
    TestClient ada(server.Ports().front(), Key(1), "Ada");
    ASSERT_TRUE(ada.client.ConnectToRegion("test"));
    // At least 10 s of 1 ms pauses; the fixture's Until is not available in a plain TEST.
    for (int i = 0; i < 10000 && !ada.seen.Saw("ConnectedToMaster"); ++i) {
      ada.client.Service();
      usleep(1000);
    }
    ASSERT_TRUE(ada.seen.Saw("ConnectedToMaster"));
    ada.client.CreateRoom("Den", RoomOptions{2, true, true, true});
    for (int i = 0; i < 10000 && !ada.client.InRoom(); ++i) {
      ada.client.Service();
      usleep(1000);
    }
    ASSERT_TRUE(ada.client.InRoom());
    // Bigger than any packet an ENet host takes: the send is refused.
    wire::Call call;
    call.set_method("MessageNetwork");
    call.set_view_id(1);
    // This argument alone is one byte over the limit.
    call.add_arguments()->set_string_value(std::string(ENET_HOST_DEFAULT_MAXIMUM_PACKET_SIZE + 1, 'x'));
    EXPECT_FALSE(ada.client.SendCall(call));
    server.Stop();
    std::filesystem::remove_all(config.dataDir);
  }
  EXPECT_EQ(held - before, 0) << "ENet allocations left once the client and the server are gone";
}

}  // namespace
}  // namespace ef::net::test
