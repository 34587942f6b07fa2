/*
 * Fetches web addresses on one worker thread and runs the callbacks on whichever thread calls
 * Deliver. Get queues a job, Work turns it into a curl transfer, Finish makes the reply, and the
 * job waits in finished_ until Deliver takes it. The mutex guards both queues, stopping_ and
 * outstanding_, while running transfers belong to the worker alone.
 */
#include "engine/web/web_client.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <map>
#include <memory>

namespace ef {
namespace {

// Curl holds pointers to this struct and its errorText while the transfer runs, so it must not
// move; Work keeps it behind a unique_ptr for that reason.
struct Transfer {
  CURL* easy = nullptr;
  size_t maxBytes = 0;
  bool tooLarge = false;
  std::string body;
  char errorText[CURL_ERROR_SIZE] = {};
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Checked before appending, so body never grows past maxBytes. This also catches replies that
  // announce no length, which the size option in Configure cannot refuse up front.
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

void Configure(Transfer& t, const WebRequest& r, bool loopbackHttp) {
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  // The address was checked before; redirects could lead anywhere, so none are followed.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, loopbackHttp ? "http,https" : "https");
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.timeoutMs));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
  // Keeps curl from using signals for its timeouts, which do not mix with threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "emberfrost");
}

WebReply Finish(Transfer& t, CURLcode code, const std::string& url, size_t maxBytes) {
  WebReply reply;
  reply.url = url;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &reply.status);
  // Tested first because a transfer stopped by Collect ends with a write error, which would
  // otherwise get the general message below.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    reply.error = fmt::format("{}: the reply is larger than {} bytes and was refused", url, maxBytes);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    reply.error = fmt::format("{}: no complete reply in time ({})", url, t.errorText);
  } else if (code != CURLE_OK) {
    reply.error = fmt::format("{}: {}", url, t.errorText[0] ? t.errorText : curl_easy_strerror(code));
  } else if (reply.status < 200 || reply.status >= 300) {
    // Since redirects are not followed, a 301 also ends here as a failure.
    reply.error = fmt::format("{}: the server answered with status {}", url, reply.status);
  } else {
    reply.ok = true;
    reply.body = std::move(t.body);
  }
  return reply;
}

// curl_global_init is not safe to race with other threads, so it runs once, here.
void GlobalInit() {
  // A local static is initialised once even if several threads arrive together.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

}  // namespace

WebClient::WebClient(UrlPolicy policy) : policy_(std::move(policy)) {
  GlobalInit();
  multi_ = curl_multi_init();
  // Started after multi_ is set, because Work reads it at once.
  worker_ = std::thread([this] { Work(); });
}

// Jobs not yet delivered are dropped without their callback. The wakeup ends the worker's poll
// early, and multi_ may be freed only after the join, as the worker uses it until it returns.
WebClient::~WebClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebClient::Get(WebRequest request, std::function<void(const WebReply&)> done) {
  Job job{std::move(request), std::move(done), {}};
  std::lock_guard lock(mutex_);
  // Refused jobs count too, because Deliver subtracts every job it takes from finished_.
  ++outstanding_;
  if (auto refused = CheckUrl(job.request.url, policy_); !refused.empty()) {
    job.reply.url = job.request.url;
    job.reply.error = refused;
    finished_.push_back(std::move(job));
    return;
  }
  queued_.push_back(std::move(job));
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

int WebClient::Deliver() {
  // The jobs are swapped out under the lock and their callbacks run without it, so a callback may
  // call Get. A refusal caused that way waits for the next Deliver.
  std::deque<Job> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
    outstanding_ -= static_cast<int>(ready.size());
  }
  for (auto& job : ready)
    if (job.done) job.done(job.reply);
  return static_cast<int>(ready.size());
}

int WebClient::Outstanding() const {
  std::lock_guard lock(mutex_);
  return outstanding_;
}

void WebClient::Work() {
  auto* multi = static_cast<CURLM*>(multi_);
  struct Active {
    Job job;
    std::unique_ptr<Transfer> transfer;
  };
  std::map<CURL*, Active> active;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      while (!queued_.empty()) {
        Active a{std::move(queued_.front()), std::make_unique<Transfer>()};
        queued_.pop_front();
        a.transfer->easy = curl_easy_init();
        a.transfer->maxBytes = a.job.request.maxBytes;
        Configure(*a.transfer, a.job.request, policy_.allowLoopbackHttp);
        curl_multi_add_handle(multi, a.transfer->easy);
        CURL* key = a.transfer->easy;
        active.emplace(key, std::move(a));
      }
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active.find(msg->easy_handle);
      if (it == active.end()) continue;
      // Taken out of the map but kept alive in this local, as curl still points to the transfer
      // until its handle is cleaned up.
      Active a = std::move(it->second);
      active.erase(it);
      // Must come before the handle is removed and freed: Finish asks it for the status, and msg
      // does not outlive the removal.
      a.job.reply = Finish(*a.transfer, msg->data.result, a.job.request.url, a.job.request.maxBytes);
      curl_multi_remove_handle(multi, a.transfer->easy);
      curl_easy_cleanup(a.transfer->easy);
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(a.job));
    }
    // Sleeps until there is network activity, a wakeup from Get or the destructor, or 200 ms have
    // passed.
    curl_multi_poll(multi, nullptr, 0, 200, nullptr);
  }
  // Transfers cut short by stopping have to leave multi before the destructor frees it.
  for (auto& [easy, a] : active) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }
}

}  // namespace ef
