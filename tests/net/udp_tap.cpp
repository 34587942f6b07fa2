/*
 * Relays datagrams between a test client and the server through two loopback sockets and copies
 * the bytes into toServer or toClient on the way. Reads do not wait, so nothing moves unless the
 * test keeps calling Pump.
 */
#include "tests/net/udp_tap.hpp"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/loopback_udp.hpp"

namespace ef::net::test {
namespace {

using ef::test::BoundSocket;
using ef::test::Loopback;

}  // namespace

UdpTap::UdpTap(uint16_t serverPort) {
  front_ = BoundSocket();
  back_ = BoundSocket();
  const sockaddr_in server = Loopback(serverPort);
  if (front_ < 0 || back_ < 0 ||
      ::connect(back_, reinterpret_cast<const sockaddr*>(&server), sizeof server) != 0) {
    error = "no loopback sockets for the tap";
    return;
  }
  // The system chose the port, so it has to be asked for.
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  ::getsockname(front_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.sin_port);
}

UdpTap::~UdpTap() {
  if (front_ >= 0) ::close(front_);
  if (back_ >= 0) ::close(back_);
}

void UdpTap::Pump() {
  if (!error.empty()) return;
  // No UDP payload reaches 65536 bytes, so none is cut short.
  char buffer[65536];
  for (;;) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t got =
        ::recvfrom(front_, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) break;
    // Replies go to the latest sender, so the tap serves one client at a time.
    client_ = from;
    haveClient_ = true;
    toServer.append(buffer, static_cast<size_t>(got));
    ::send(back_, buffer, static_cast<size_t>(got), 0);
  }
  for (;;) {
    const ssize_t got = ::recv(back_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0) break;
    toClient.append(buffer, static_cast<size_t>(got));
    if (haveClient_)
      ::sendto(front_, buffer, static_cast<size_t>(got), 0, reinterpret_cast<const sockaddr*>(&client_),
               sizeof client_);
  }
}

}  // namespace ef::net::test
