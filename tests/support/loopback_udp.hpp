/*
 * Makes IPv4 loopback addresses and UDP sockets bound to them, with port and address in the
 * network byte order that socket calls expect.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace ef::test {

inline sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A UDP socket on 127.0.0.1 at a free port, or -1.
inline int BoundSocket() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  // Port 0 asks the kernel for a free port; the caller owns the returned descriptor.
  const sockaddr_in any = Loopback(0);
  if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

}  // namespace ef::test
