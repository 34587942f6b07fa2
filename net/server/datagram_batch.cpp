#include "net/server/datagram_batch.hpp"

#include <dlfcn.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ef::net {
namespace {

thread_local DatagramBatch* open_ = nullptr;

// ENet never reads a datagram larger than its largest MTU; one larger is cut off and dropped.
constexpr size_t kSlotBytes = ENET_PROTOCOL_MAXIMUM_MTU;

sockaddr_in ToSocketAddress(const ENetAddress& address) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = ENET_HOST_TO_NET_16(address.port);
  to.sin_addr.s_addr = address.host;
  return to;
}

}  // namespace

struct DatagramBatch::Socket {
  explicit Socket(ENetSocket fd) : fd(fd), inBytes(kReadsPerCall * kSlotBytes) {
    for (size_t i = 0; i < kReadsPerCall; ++i) {
      inVectors[i] = {inBytes.data() + i * kSlotBytes, kSlotBytes};
      inHeaders[i].msg_hdr.msg_iov = &inVectors[i];
      inHeaders[i].msg_hdr.msg_iovlen = 1;
      inHeaders[i].msg_hdr.msg_name = &inFrom[i];
    }
  }

  struct Out {
    size_t offset = 0, length = 0;
    sockaddr_in to{};
  };

  ENetSocket fd;
  std::vector<uint8_t> inBytes;
  std::array<mmsghdr, kReadsPerCall> inHeaders{};
  std::array<iovec, kReadsPerCall> inVectors{};
  std::array<sockaddr_in, kReadsPerCall> inFrom{};
  size_t inNext = 0, inCount = 0;
  std::vector<uint8_t> outBytes;
  std::vector<Out> out;
  std::vector<mmsghdr> outHeaders;
  std::vector<iovec> outVectors;
};

DatagramBatch::DatagramBatch() = default;

// Its sockets may be closed by now: nothing more is written to them.
DatagramBatch::~DatagramBatch() {
  if (open_ == this) open_ = nullptr;
}

void DatagramBatch::Add(ENetSocket socket) { sockets_.push_back(std::make_unique<Socket>(socket)); }

DatagramBatch::Turn::Turn(DatagramBatch& batch) : batch_(batch) {
  assert(!open_ && "a datagram batch's turn inside another's");
  open_ = &batch_;
}

DatagramBatch::Turn::~Turn() {
  open_ = nullptr;
  for (auto& socket : batch_.sockets_) batch_.Write(*socket);
}

bool DatagramBatch::Pending() const {
  return std::any_of(sockets_.begin(), sockets_.end(), [](const auto& s) { return s->inNext < s->inCount; });
}

DatagramBatch* DatagramBatch::OnThisThread() { return open_; }

DatagramBatch::Socket* DatagramBatch::Find(ENetSocket socket) {
  for (auto& s : sockets_)
    if (s->fd == socket) return s.get();
  return nullptr;
}

bool DatagramBatch::Queue(ENetSocket socket, const ENetAddress& to, const ENetBuffer* buffers, size_t count,
                          int& sent) {
  Socket* s = Find(socket);
  if (!s) return false;
  if (s->out.size() >= kWritesPerCall) Write(*s);
  Socket::Out datagram{s->outBytes.size(), 0, ToSocketAddress(to)};
  for (size_t i = 0; i < count; ++i) {
    const auto* bytes = static_cast<const uint8_t*>(buffers[i].data);
    s->outBytes.insert(s->outBytes.end(), bytes, bytes + buffers[i].dataLength);
    datagram.length += buffers[i].dataLength;
  }
  s->out.push_back(datagram);
  sent = static_cast<int>(datagram.length);
  return true;
}

void DatagramBatch::Write(Socket& s) {
  if (s.out.empty()) return;
  // The queue's bytes may have moved while it grew, so the headers are made now.
  s.outVectors.resize(s.out.size());
  s.outHeaders.assign(s.out.size(), mmsghdr{});
  for (size_t i = 0; i < s.out.size(); ++i) {
    s.outVectors[i] = {s.outBytes.data() + s.out[i].offset, s.out[i].length};
    msghdr& header = s.outHeaders[i].msg_hdr;
    header.msg_name = &s.out[i].to;
    header.msg_namelen = sizeof(sockaddr_in);
    header.msg_iov = &s.outVectors[i];
    header.msg_iovlen = 1;
  }
  size_t at = 0;
  while (at < s.out.size()) {
    const int n = ::sendmmsg(s.fd, &s.outHeaders[at], static_cast<unsigned>(s.out.size() - at), MSG_NOSIGNAL);
    if (n > 0) {
      at += static_cast<size_t>(n);
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) {
      // The socket's buffer is full: the rest is lost, as ENet's own send would lose
      // it, and what was reliable goes again after its retry time.
      break;
    } else {
      ++at;  // this one datagram cannot go (its address); the others still can
    }
  }
  s.out.clear();
  s.outBytes.clear();
}

bool DatagramBatch::Take(ENetSocket socket, ENetAddress* from, ENetBuffer* buffers, size_t count, int& read) {
  Socket* s = Find(socket);
  if (!s) return false;
  for (;;) {
    if (s->inNext == s->inCount) {
      s->inNext = s->inCount = 0;
      for (mmsghdr& header : s->inHeaders) header.msg_hdr.msg_namelen = sizeof(sockaddr_in);
      const int n = ::recvmmsg(s->fd, s->inHeaders.data(), kReadsPerCall, MSG_DONTWAIT, nullptr);
      if (n <= 0) {
        read = n == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
        return true;
      }
      s->inCount = static_cast<size_t>(n);
    }
    const size_t slot = s->inNext++;
    const mmsghdr& got = s->inHeaders[slot];
    size_t room = 0;
    for (size_t i = 0; i < count; ++i) room += buffers[i].dataLength;
    if ((got.msg_hdr.msg_flags & MSG_TRUNC) || got.msg_len > room) continue;
    const uint8_t* bytes = s->inBytes.data() + slot * kSlotBytes;
    size_t left = got.msg_len;
    for (size_t i = 0; i < count && left > 0; ++i) {
      const size_t part = std::min(left, buffers[i].dataLength);
      std::memcpy(buffers[i].data, bytes, part);
      bytes += part;
      left -= part;
    }
    if (from) {
      from->host = s->inFrom[slot].sin_addr.s_addr;
      from->port = ENET_NET_TO_HOST_16(s->inFrom[slot].sin_port);
    }
    read = static_cast<int>(got.msg_len);
    return true;
  }
}

}  // namespace ef::net

namespace {

// The ENet library's own function of that name, behind ours. Without it no datagram
// could move at all, so a program built without the shared library stops at once.
template <typename Function>
Function LibraryCall(Function, const char* name) {
  auto* found = reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
  if (!found) {
    std::fprintf(stderr, "%s: ENet's own function is not found behind ours (%s)\n", name, ::dlerror());
    std::abort();
  }
  return found;
}

}  // namespace

// ENet's socket calls, taken over so that the sockets of an open batch are read
// and written many datagrams at a time; the library's own functions do the rest.
extern "C" int enet_socket_send(ENetSocket socket, const ENetAddress* address, const ENetBuffer* buffers,
                                size_t bufferCount) {
  int sent = 0;
  if (auto* batch = ef::net::DatagramBatch::OnThisThread();
      batch && address && batch->Queue(socket, *address, buffers, bufferCount, sent))
    return sent;
  static const auto library = LibraryCall(&enet_socket_send, "enet_socket_send");
  return library(socket, address, buffers, bufferCount);
}

extern "C" int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers,
                                   size_t bufferCount) {
  int read = 0;
  if (auto* batch = ef::net::DatagramBatch::OnThisThread();
      batch && batch->Take(socket, address, buffers, bufferCount, read))
    return read;
  static const auto library = LibraryCall(&enet_socket_receive, "enet_socket_receive");
  return library(socket, address, buffers, bufferCount);
}
