#pragma once

#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ef::net {

// The datagrams of a worker's sockets, a batch per system call. ENet writes each
// datagram with a sendmsg of its own and reads each with a recvmsg of its own;
// on a busy worker those calls are a large share of a turn. While a batch is
// open on a thread, what ENet sends on the batch's sockets is queued and written
// with sendmmsg when the batch closes (or its queue is full), and what ENet reads
// comes from one recvmmsg of many datagrams. ENet's socket calls are taken over
// for the whole process for this (the program's enet_socket_send and
// enet_socket_receive come before the library's); every other socket, and every
// call outside an open batch, goes to ENet's own functions unchanged.
class DatagramBatch {
 public:
  DatagramBatch();
  ~DatagramBatch();
  DatagramBatch(const DatagramBatch&) = delete;
  DatagramBatch& operator=(const DatagramBatch&) = delete;

  // A socket whose datagrams this batch carries; it must outlive the batch's use of it.
  void Add(ENetSocket socket);

  // One turn: ENet's calls on this thread go through the batch while it lives; at its
  // end, also when the turn throws, what was queued is written and ENet's calls go to
  // the sockets directly again. Turns do not nest.
  class Turn {
   public:
    explicit Turn(DatagramBatch& batch);
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    DatagramBatch& batch_;
  };
  // Datagrams read from the kernel that ENet has not taken yet: a wait on the
  // sockets would not see them.
  bool Pending() const;

  // What the taken-over ENet calls do for a socket of the open batch; false for any other socket.
  bool Queue(ENetSocket socket, const ENetAddress& to, const ENetBuffer* buffers, size_t count, int& sent);
  bool Take(ENetSocket socket, ENetAddress* from, ENetBuffer* buffers, size_t count, int& read);
  // The batch open on this thread, or null.
  static DatagramBatch* OnThisThread();

  // Datagrams read or written per system call at most.
  static constexpr size_t kReadsPerCall = 64;
  static constexpr size_t kWritesPerCall = 512;

 private:
  struct Socket;
  Socket* Find(ENetSocket socket);
  void Write(Socket& socket);

  std::vector<std::unique_ptr<Socket>> sockets_;
};

}  // namespace ef::net
