#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/url_policy.hpp"

namespace ef {

// One GET. The timeout covers the whole exchange; a reply longer than maxBytes is
// cut off and reported as refused.
struct WebRequest {
  std::string url;
  int timeoutMs = 5000;
  size_t maxBytes = 64 * 1024;
};

struct WebReply {
  std::string url;
  bool ok = false;  // a complete 2xx reply within the limits
  long status = 0;  // the HTTP status, 0 when none arrived
  std::string body;
  std::string error;  // why it is not ok, naming the address
};

// Web requests on libcurl's multi interface, driven by one worker thread, so the
// game's loop never waits on the network. Replies are handed back on the loop's own
// thread by Deliver, which the engine's web system calls every frame.
class WebClient {
 public:
  explicit WebClient(UrlPolicy policy);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Queues a GET; `done` runs once, from Deliver. An address the policy refuses is
  // never fetched: its reply carries the reason.
  void Get(WebRequest request, std::function<void(const WebReply&)> done);
  // Runs the callbacks of the replies that have arrived; returns how many ran.
  int Deliver();
  // Requests still waiting for their reply (queued, in flight, or not yet delivered).
  int Outstanding() const;
  const UrlPolicy& Policy() const { return policy_; }

 private:
  struct Job {
    WebRequest request;
    std::function<void(const WebReply&)> done;
    WebReply reply;
  };
  void Work();

  UrlPolicy policy_;
  mutable std::mutex mutex_;
  std::deque<Job> queued_, finished_;
  int outstanding_ = 0;
  bool stopping_ = false;
  void* multi_ = nullptr;
  std::thread worker_;
};

}  // namespace ef
