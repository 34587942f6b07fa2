/*
 * Serves canned replies over real sockets. The constructor starts one thread that accepts
 * connections and gives each its own answering thread, which reads the request, looks up its path
 * and sends the reply. Tests call Set and Hits meanwhile, so one mutex guards both maps, while the
 * atomic stop flag ends the accept loop and cuts delays short.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ef::test {

// A tiny HTTP/1.0 server on 127.0.0.1 and a free port, for tests of the web layer and
// of the menus that use it. Each path answers a fixed body, after an optional delay.
class LoopbackHttpServer {
 public:
  struct Route {
    std::string body;
    int status = 200;
    int delayMs = 0;
  };

  LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    // The order matters: the flag ends Serve, which joins the answering threads before it returns,
    // so the listener and the maps are still there while a thread uses them.
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }

  void Set(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    // A path that was never requested gives 0.
    return hits_[path];
  }

 private:
  void Serve() {
    std::vector<std::thread> answers;
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 50 ms limit makes the loop look at the stop flag again even when nobody connects.
      if (::poll(&p, 1, 50) <= 0) continue;
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      // Each client on its own thread, so a slow route stalls only itself.
      answers.emplace_back([this, client] { Answer(client); });
    }
    for (auto& t : answers) t.join();
  }
  void Answer(int client) {
    std::string request;
    char buf[2048];
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Headers may arrive in pieces, so this reads on until the blank line, the peer closes, or
    // five seconds pass.
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    // For "GET /a HTTP/1.0" start is 4 and end is 6, giving "/a". Without a space, npos + 1 wraps
    // to 0, so the path stays empty.
    auto start = request.find(' ') + 1, end = request.find(' ', start);
    std::string path = start > 0 && end != std::string::npos ? request.substr(start, end - start) : "";
    Route route{"not found", 404, 0};
    {
      std::lock_guard lock(mutex_);
      // Counted before the delay and for unknown paths too, so a hit shows that a request came in,
      // not that its reply went out.
      ++hits_[path];
      // The route is copied so that the delay and the sending run without the lock.
      if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    // Sleeps in 20 ms steps to notice a stop; a delay of 30 therefore takes two steps, about 40
    // ms.
    for (int waited = 0; waited < route.delayMs && !stop_; waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string reply = "HTTP/1.0 " + std::to_string(route.status) +
                        " X\r\nContent-Length: " + std::to_string(route.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + route.body;
    for (size_t sent = 0; sent < reply.size();) {
      // One send may take only part of the reply, and MSG_NOSIGNAL turns a client that hung up
      // into an error instead of a SIGPIPE.
      ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::close(client);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
};

}  // namespace ef::test
