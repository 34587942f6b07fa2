/*
 * Checks that a DatagramBatch gathers the sends and reads ENet makes on an added socket while a
 * Turn is open, and that other traffic goes directly to the socket. The tests call ENet's own
 * socket functions on one side and watch with a plain UDP socket on the other. Each Turn sits in
 * an optional, so that reset() closes the batch at a chosen moment and the test can look before
 * and after.
 */
#include "net/server/datagram_batch.hpp"

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/loopback_udp.hpp"

namespace ef::net::test {
namespace {

// A non-blocking ENet socket on a free loopback port, as a server host's is.
struct EnetSocket {
  EnetSocket() {
    enet_initialize();
    fd = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    enet_socket_set_option(fd, ENET_SOCKOPT_NONBLOCK, 1);
    // 4 << 20 asks for 4 MiB. The read test queues all its datagrams before it takes the first,
    // and UDP drops what finds no room.
    enet_socket_set_option(fd, ENET_SOCKOPT_RCVBUF, 4 << 20);
    // The port stays 0, so the system picks a free one; address is read back after the bind to
    // learn which.
    ENetAddress loopback{};
    enet_address_set_host(&loopback, "127.0.0.1");
    enet_socket_bind(fd, &loopback);
    enet_socket_get_address(fd, &address);
  }
  ~EnetSocket() { enet_socket_destroy(fd); }
  ENetSocket fd;
  ENetAddress address{};
};

// A UDP peer built on system calls alone, so it sees what really left the other socket. It owns fd
// and closes it.
struct PlainSocket {
  PlainSocket() : fd(ef::test::BoundSocket()) {
    // Room for every datagram of a test before it reads any.
    const int bytes = 4 << 20;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    // sockaddr_in holds the port in network byte order, ENetAddress in host order.
    port = ntohs(bound.sin_port);
  }
  ~PlainSocket() { ::close(fd); }
  ENetAddress Address() const {
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    return address;
  }
  void SendTo(uint16_t to, const std::string& bytes) const {
    const sockaddr_in address = ef::test::Loopback(to);
    ::sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  // The next datagram, "" when none comes within a second.
  std::string Next() const {
    // An empty datagram would also come back as "", so the tests send payloads with text in them.
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 1000) <= 0) return "";
    std::string bytes(8192, '\0');
    const ssize_t n = ::recv(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
  }
  // A timeout of 0 makes poll return at once: this tells what has arrived by now and waits for
  // nothing.
  bool Waiting() const {
    pollfd waiting{fd, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0;
  }
  int fd;
  uint16_t port = 0;
};

// The number tells datagrams apart and the 0 to 6 dots vary their length, so mixed-up sizes show
// too: Payload(8) is "datagram-8." because 8 % 7 is 1.
std::string Payload(int i) { return "datagram-" + std::to_string(i) + std::string(i % 7, '.'); }

int SendThroughEnet(ENetSocket socket, const ENetAddress& to, const std::string& bytes) {
  // ENet hands a datagram over as its header and its commands, in several buffers.
  const size_t half = bytes.size() / 2;
  ENetBuffer parts[2] = {{const_cast<char*>(bytes.data()), half},
                         {const_cast<char*>(bytes.data()) + half, bytes.size() - half}};
  return enet_socket_send(socket, &to, parts, 2);
}

TEST(DatagramBatch, SendsAreHeldUntilTheBatchClosesAndArriveWholeAndInOrder) {
  EnetSocket server;
  PlainSocket client;
  DatagramBatch batch;
  batch.Add(server.fd);
  // More than one system call's worth, so a write also happens while the batch is open.
  const int count = static_cast<int>(DatagramBatch::kWritesPerCall) + 150;
  std::optional<DatagramBatch::Turn> turn(std::in_place, batch);
  for (int i = 0; i < count; ++i) {
    // A held datagram must report its full size as if sent, since ENet takes the result as the
    // number of bytes gone.
    ASSERT_EQ(SendThroughEnet(server.fd, client.Address(), Payload(i)), static_cast<int>(Payload(i).size()));
    // 101 sends have been made here, so the check relies on one write call taking more than that.
    if (i == 100) {
      EXPECT_FALSE(client.Waiting()) << "a datagram left before the batch was written";
    }
  }
  // Closing the turn writes what is still held; without it the last datagrams would not reach the
  // client.
  turn.reset();
  for (int i = 0; i < count; ++i) ASSERT_EQ(client.Next(), Payload(i)) << "datagram " << i;
  EXPECT_FALSE(client.Waiting());
}

TEST(DatagramBatch, ReadsComeOneByOneWithTheirSenderAndSkipOnesTooLargeForEnet) {
  EnetSocket server;
  PlainSocket ada, bob;
  DatagramBatch batch;
  batch.Add(server.fd);
  // More than one read call takes, from two senders in turn, with one oversized in the middle.
  const int count = static_cast<int>(DatagramBatch::kReadsPerCall) * 2 + 10;
  for (int i = 0; i < count; ++i) {
    (i % 2 ? bob : ada).SendTo(server.address.port, Payload(i));
    // One byte more than ENet's largest packet, placed between 70 and 71. The loop below expects
    // 71 right after 70, with no error or gap for the skipped one.
    if (i == 70) ada.SendTo(server.address.port, std::string(ENET_PROTOCOL_MAXIMUM_MTU + 1, 'x'));
  }
  std::optional<DatagramBatch::Turn> turn(std::in_place, batch);
  std::vector<char> buffer(ENET_PROTOCOL_MAXIMUM_MTU);
  for (int i = 0; i < count; ++i) {
    ENetBuffer into{buffer.data(), buffer.size()};
    ENetAddress from{};
    const int n = enet_socket_receive(server.fd, &from, &into, 1);
    ASSERT_GT(n, 0) << "datagram " << i;
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(n)), Payload(i));
    EXPECT_EQ(from.port, (i % 2 ? bob : ada).port) << "datagram " << i;
    // The datagrams fetched along with the first have left the socket, so poll can't report them
    // and Pending has to.
    if (i == 0) {
      EXPECT_TRUE(batch.Pending()) << "one read call takes many datagrams";
    }
  }
  ENetBuffer into{buffer.data(), buffer.size()};
  // ENet's receive returns 0 when nothing is there, and a null address means the sender isn't
  // wanted.
  EXPECT_EQ(enet_socket_receive(server.fd, nullptr, &into, 1), 0);
  EXPECT_FALSE(batch.Pending());
  turn.reset();
}

TEST(DatagramBatch, OtherSocketsAndClosedBatchesGoStraightToTheSocket) {
  EnetSocket batched, other;
  PlainSocket client;
  DatagramBatch batch;
  batch.Add(batched.fd);
  struct Case {
    const char* name;
    bool open;
    ENetSocket from;
  };
  for (const Case& c : {Case{"another socket while the batch is open", true, other.fd},
                        Case{"the batch's socket once it is closed", false, batched.fd}}) {
    std::optional<DatagramBatch::Turn> turn;
    if (c.open) turn.emplace(batch);
    // The datagram must arrive while the turn, if there is one, is still open. After the reset it
    // would prove nothing, as closing writes held sends anyway.
    SendThroughEnet(c.from, client.Address(), c.name);
    EXPECT_EQ(client.Next(), c.name);
    turn.reset();
  }
  client.SendTo(batched.address.port, "read without a batch");
  std::vector<char> buffer(ENET_PROTOCOL_MAXIMUM_MTU);
  ENetBuffer into{buffer.data(), buffer.size()};
  pollfd waiting{batched.fd, POLLIN, 0};
  // The socket doesn't block, so a receive before the datagram's arrival would return 0.
  ASSERT_GT(::poll(&waiting, 1, 1000), 0);
  const int n = enet_socket_receive(batched.fd, nullptr, &into, 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(n)), "read without a batch");
  EXPECT_FALSE(batch.Pending());
}

}  // namespace
}  // namespace ef::net::test
