#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace ef::net {

// Message and byte counters of a server, and the rates since the last line.
class ServerMetrics {
 public:
  void CountIn(size_t bytes) {
    ++messagesIn_;
    bytesIn_ += bytes;
  }
  void CountOut(size_t messages, size_t bytes) {
    messagesOut_ += messages;
    bytesOut_ += messages * bytes;
  }
  void CountRefusedHandshake() { ++refusedHandshakes_; }
  void CountTimedOutHandshake() { ++timedOutHandshakes_; }
  void CountDroppedPeer() { ++droppedPeers_; }
  // Time the worker spent waiting for traffic; the rest of its time is its work.
  void CountWait(std::chrono::steady_clock::duration waited) { waited_ += waited; }
  uint64_t MessagesIn() const { return messagesIn_; }
  uint64_t MessagesOut() const { return messagesOut_; }
  // "players=.. rooms=.. connections=.. busy_percent=.. msgs_in_per_s=.. msgs_out_per_s=.. ...",
  // rates and the share of time the worker was not waiting for traffic over the time since
  // the previous line, then the totals of what the bounds turned away.
  std::string Line(size_t players, size_t rooms, size_t connections);

 private:
  using Clock = std::chrono::steady_clock;
  uint64_t messagesIn_ = 0, messagesOut_ = 0, bytesIn_ = 0, bytesOut_ = 0;
  uint64_t refusedHandshakes_ = 0, timedOutHandshakes_ = 0, droppedPeers_ = 0;
  uint64_t lastIn_ = 0, lastOut_ = 0, lastBytesIn_ = 0, lastBytesOut_ = 0;
  Clock::duration waited_{};
  Clock::time_point last_ = Clock::now();
};

}  // namespace ef::net
