#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace ef::net::test {

// A loopback relay between one client and the server that keeps a copy of
// every datagram, so a test can look at the bytes that really travel.
class UdpTap {
 public:
  explicit UdpTap(uint16_t serverPort);
  ~UdpTap();
  UdpTap(const UdpTap&) = delete;
  UdpTap& operator=(const UdpTap&) = delete;

  // The port the client connects to instead of the server's.
  uint16_t Port() const { return port_; }
  // Passes on whatever waits, both ways.
  void Pump();

  std::string error;  // why the tap could not open; "" when it works
  std::string toServer, toClient;

 private:
  int front_ = -1, back_ = -1;  // faces the client, faces the server
  uint16_t port_ = 0;
  sockaddr_in client_{};
  bool haveClient_ = false;
};

}  // namespace ef::net::test
